#!/usr/bin/env python3
"""Writes the game's low-poly models to assets/models/*.glb (see docs/MODELS.md).

Each vehicle file holds a "Body" node and a "Wheel" node. A model is drawn in the frame of the
scene node that names it, scaled by that node's scale, like the primitive that stands in for
it when the file cannot be read. So a body is stored in the unit box of its stand-in (the
vehicle's main collider box, PLACE below) and a wheel in the unit cylinder (diameter 1, width
1 along y). The glTF nodes carry the same placement, so a glTF viewer shows true proportions.

Usage: python3 scripts/gen_models.py [--out DIR]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "models"))
from glb import Material, Mesh, arc_band, box, cylinder, hexahedron, outlined, pane, rock, write_glb  # noqa: E402

GLASS = Material("glass", (0.12, 0.16, 0.2), roughness=0.15)
TRIM = Material("trim", (0.09, 0.09, 0.1), roughness=0.7)
RUBBER = Material("rubber", (0.06, 0.06, 0.06), roughness=0.95)
CHROME = Material("chrome", (0.75, 0.76, 0.78), roughness=0.25, metallic=1.0)
STEEL = Material("steel", (0.45, 0.46, 0.48), roughness=0.5, metallic=0.6)
LAMP = Material("lamp", (1.0, 0.97, 0.85), roughness=0.1)
AMBER = Material("amber", (1.0, 0.55, 0.05), roughness=0.2)

# Each body's stand-in box: the vehicle's main collider (position, scale) in its prefab.
PLACE = {
    "Jeep": ((0, 0.15, 0), (1.8, 0.5, 4.0)),
    "CargoTruck": ((0, 0.1, 0), (1.9, 0.35, 6.2)),
    "SixWheeler": ((0, 0.2, 0), (2.1, 0.5, 7.0)),
    "RaidTruck": ((0, 0.45, 0), (2.2, 0.9, 5.6)),
    "SUV": ((0, 0.35, 0), (1.9, 0.7, 4.6)),
    "ArmyTruck": ((0, 0.2, 0), (2.0, 0.45, 6.0)),
    "Army6x6": ((0, 0.45, 0), (2.4, 0.9, 7.4)),
    "OffroadJeep": ((0, 0.3, 0), (1.7, 0.6, 3.8)),
}


def cabin(mesh, mat, glass, x_bottom, x_top, y0, y1, zb0, zf0, zb1, zf1, side_windows=True, rear_window=True):
    """A cabin whose top may lean in at the front and back, with its windows."""
    b = [(-x_bottom, y0, zb0), (x_bottom, y0, zb0), (x_bottom, y0, zf0), (-x_bottom, y0, zf0)]
    t = [(-x_top, y1, zb1), (x_top, y1, zb1), (x_top, y1, zf1), (-x_top, y1, zf1)]
    hexahedron(mesh, mat, b + t)
    inside = (0, (y0 + y1) / 2, (zb0 + zf0 + zb1 + zf1) / 4)
    ymid = y0 + (y1 - y0) * 0.4  # windows from here up
    def lerp(p, q, s): return tuple(p[i] + (q[i] - p[i]) * s for i in range(3))
    s = 0.4
    front = [lerp(b[3], t[3], s), lerp(b[2], t[2], s), t[2], t[3]]
    pane(mesh, glass, front, inside, inset=0.12)
    if rear_window:
        pane(mesh, glass, [lerp(b[0], t[0], s), lerp(b[1], t[1], s), t[1], t[0]], inside, inset=0.15)
    if side_windows:
        for i0, i1 in ((0, 3), (1, 2)):
            pane(mesh, glass, [lerp(b[i0], t[i0], s), lerp(b[i1], t[i1], s), t[i1], t[i0]], inside, inset=0.1)
    return ymid


def arches(mesh, mat, wheels, radius, half_width, y):
    for z in wheels:
        for sx in (-1, 1):
            arc_band(mesh, mat, (sx * (half_width - 0.06), y, z), "x", radius, 0.06, 0.26, -90, 90, 6)


def headlights(mesh, z, y, x, r=0.11, mat=LAMP):
    for sx in (-1, 1):
        cylinder(mesh, TRIM, (sx * x, y, z - 0.02), "z", r + 0.03, 0.06, 10)
        cylinder(mesh, mat, (sx * x, y, z + 0.02), "z", r, 0.04, 10)


def mirrors(mesh, x, y, z):
    for sx in (-1, 1):
        box(mesh, TRIM, (sx * (x + 0.12), y, z), (0.04, 0.04, 0.04))
        box(mesh, TRIM, (sx * (x + 0.2), y, z), (0.12, 0.16, 0.06), 0.015)


def axle(mesh, z, y, half):
    cylinder(mesh, STEEL, (0, y, z), "x", 0.07, half * 2, 8)
    box(mesh, STEEL, (0, y, z), (0.4, 0.26, 0.3), 0.04)  # differential


def spare_wheel(mesh, centre, axis, r, w):
    cylinder(mesh, RUBBER, centre, axis, r, w, 12)
    cylinder(mesh, STEEL, centre, axis, r * 0.55, w * 1.06, 10)


# --- the eight vehicles (metres, vehicle frame) ----------------------------------------

def jeep():
    m, paint = Mesh(), Material("jeep_paint", (0.72, 0.22, 0.1), 0.45)
    box(m, paint, (0, 0.15, -0.05), (1.8, 0.5, 3.9), 0.08)
    box(m, paint, (0, 0.45, 1.3), (1.7, 0.14, 1.3), 0.05)  # bonnet
    box(m, TRIM, (0, 0.2, 1.98), (1.2, 0.34, 0.06), 0.01)  # grille
    for i in range(5):
        box(m, CHROME, (-0.4 + i * 0.2, 0.22, 2.02), (0.05, 0.28, 0.03))
    cabin(m, Material("jeep_top", (0.2, 0.24, 0.28), 0.9), GLASS, 0.8, 0.76, 0.4, 1.12, -1.4, 0.6, -1.3, 0.35)
    box(m, TRIM, (0, 0.0, 2.05), (1.9, 0.2, 0.18), 0.04)
    box(m, TRIM, (0, 0.0, -2.05), (1.9, 0.2, 0.18), 0.04)
    headlights(m, 1.98, 0.3, 0.68, 0.12)
    arches(m, TRIM, (1.25, -1.25), 0.5, 0.95, -0.05)
    mirrors(m, 0.8, 0.75, 0.55)
    spare_wheel(m, (0, 0.55, -2.12), "z", 0.35, 0.22)
    return m


def cargo_truck():
    m, paint = Mesh(), Material("cargo_paint", (0.15, 0.3, 0.65), 0.4)
    box(m, TRIM, (0, 0.1, 0), (1.2, 0.3, 6.2), 0.02)  # frame rails
    cabin(m, paint, GLASS, 1.1, 1.05, 0.15, 1.75, 1.5, 3.1, 1.5, 2.95)
    box(m, paint, (0, 0.35, 2.3), (2.2, 0.5, 1.7), 0.06)
    box(m, CHROME, (0, 0.48, 3.12), (1.6, 0.4, 0.04), 0.01)  # grille
    box(m, CHROME, (0, 0.05, 3.15), (2.3, 0.25, 0.15), 0.04)
    headlights(m, 3.13, 0.4, 0.9, 0.12)
    box(m, Material("cargo_box", (0.82, 0.72, 0.5), 0.7), (0, 1.3, -0.9), (2.3, 1.8, 3.8), 0.05)
    box(m, paint, (0, 1.0, -0.9), (2.34, 0.2, 3.84), 0.02)  # stripe
    box(m, TRIM, (0, 1.3, -2.81), (0.04, 1.6, 0.02))  # door seam
    box(m, TRIM, (0, 0.35, -0.9), (2.2, 0.3, 3.7), 0.03)  # bed floor
    cylinder(m, STEEL, (-1.05, 0.1, 0.7), "z", 0.23, 0.9, 10)  # fuel tank
    cylinder(m, CHROME, (1.0, 1.25, 1.4), "y", 0.07, 1.7, 8)  # stack
    arches(m, TRIM, (2.2, -1.6), 0.6, 1.12, -0.15)
    mirrors(m, 1.1, 1.35, 3.0)
    return m


def six_wheeler():
    m, paint = Mesh(), Material("six_paint", (0.95, 0.75, 0.1), 0.45)
    box(m, Material("six_frame", (0.25, 0.25, 0.25), 0.7), (0, 0.2, 0), (2.1, 0.5, 7.0), 0.05)
    cabin(m, paint, GLASS, 1.15, 1.1, 0.4, 1.8, 1.5, 3.3, 1.55, 3.2)
    box(m, TRIM, (0, 0.7, 3.32), (1.6, 0.5, 0.05), 0.01)  # grille
    box(m, TRIM, (0, 0.1, 3.55), (2.4, 0.25, 0.15), 0.04)
    headlights(m, 3.32, 0.65, 0.85, 0.12)
    bed = Material("six_bed", (0.9, 0.68, 0.08), 0.6)
    # The tipper bed: floor, sides and headboard, leaning back a little.
    box(m, bed, (0, 0.62, -1.2), (2.4, 0.16, 4.4), 0.02)
    for sx in (-1, 1):
        box(m, bed, (sx * 1.15, 1.15, -1.2), (0.1, 1.0, 4.4), 0.02)
    box(m, bed, (0, 1.15, 0.95), (2.4, 1.0, 0.1), 0.02)
    box(m, bed, (0, 1.05, -3.35), (2.4, 0.8, 0.1), 0.02)
    box(m, Material("six_rim", (0.3, 0.3, 0.3), 0.6), (0, 1.7, -1.2), (2.5, 0.1, 4.5), 0.02)
    cylinder(m, AMBER, (0, 1.9, 2.4), "y", 0.13, 0.2, 8)  # beacon
    cylinder(m, CHROME, (0.9, 1.375, 1.55), "y", 0.07, 1.75, 8)
    for z in (2.3, -1.0, -2.3):
        axle(m, z, -0.1, 1.0)
    arches(m, TRIM, (2.3,), 0.62, 1.12, -0.1)
    mirrors(m, 1.15, 1.4, 3.1)
    return m


def raid_truck():
    m, paint = Mesh(), Material("raid_paint", (0.92, 0.92, 0.9), 0.35)
    stripe = Material("raid_stripe", (1.0, 0.45, 0.05), 0.4)
    box(m, paint, (0, 0.45, 0), (2.2, 0.9, 5.6), 0.12)
    box(m, stripe, (0, 0.55, 0), (2.24, 0.25, 5.3), 0.03)
    cabin(m, paint, GLASS, 1.05, 0.95, 0.9, 2.0, 0.4, 2.4, 0.6, 1.95)
    box(m, TRIM, (0, 0.5, 2.85), (2.0, 0.5, 0.2), 0.05)  # nose guard
    headlights(m, 2.8, 0.75, 0.75, 0.13)
    for i in range(4):  # roof light bar
        cylinder(m, LAMP, (-0.6 + i * 0.4, 2.08, 2.1), "z", 0.12, 0.14, 8)
    box(m, TRIM, (0, 2.0, 2.0), (1.5, 0.1, 0.2), 0.02)
    spare_wheel(m, (0, 1.3, -1.0), "x", 0.5, 0.4)
    cylinder(m, TRIM, (1.1, 1.7, 2.2), "y", 0.08, 1.0, 8)  # snorkel
    box(m, TRIM, (1.1, 2.22, 2.3), (0.16, 0.12, 0.3), 0.03)
    arches(m, stripe, (2.0, -1.8), 0.65, 1.18, -0.05)
    mirrors(m, 1.05, 1.55, 2.2)
    return m


def suv():
    m, paint = Mesh(), Material("suv_paint", (0.75, 0.77, 0.8), 0.3, 0.4)
    box(m, paint, (0, 0.35, 0), (1.9, 0.7, 4.6), 0.1)
    cabin(m, paint, GLASS, 0.9, 0.82, 0.7, 1.42, -1.9, 1.35, -1.8, 0.7)
    for sx in (-1, 1):
        box(m, TRIM, (sx * 0.72, 1.47, -0.5), (0.06, 0.08, 2.4))  # roof rails
    box(m, Material("suv_grille", (0.2, 0.22, 0.25), 0.5), (0, 0.45, 2.31), (1.3, 0.3, 0.04), 0.01)
    box(m, TRIM, (0, 0.05, 2.33), (1.95, 0.2, 0.14), 0.04)
    box(m, TRIM, (0, 0.05, -2.33), (1.95, 0.2, 0.14), 0.04)
    headlights(m, 2.31, 0.55, 0.65, 0.1)
    arches(m, TRIM, (1.4, -1.4), 0.52, 1.0, -0.05)
    mirrors(m, 0.9, 0.95, 1.1)
    return m


def army_truck():
    m, paint = Mesh(), Material("army_paint", (0.33, 0.38, 0.2), 0.8)
    canvas = Material("army_canvas", (0.45, 0.45, 0.3), 0.95)
    box(m, Material("army_frame", (0.22, 0.25, 0.14), 0.8), (0, 0.2, 0), (2.0, 0.45, 6.0), 0.04)
    hexahedron(m, paint, [(-0.8, 0.4, 2.2), (0.8, 0.4, 2.2), (0.8, 0.4, 3.05), (-0.8, 0.4, 3.05),
                          (-0.75, 1.1, 2.2), (0.75, 1.1, 2.2), (0.75, 1.1, 3.0), (-0.75, 1.1, 3.0)])  # bonnet
    for i in range(6):
        box(m, TRIM, (-0.5 + i * 0.2, 0.75, 3.05), (0.06, 0.5, 0.03))
    cabin(m, paint, GLASS, 1.05, 1.0, 0.4, 1.75, 1.05, 2.2, 1.1, 2.15, rear_window=False)
    box(m, Material("army_bumper", (0.2, 0.22, 0.12), 0.8), (0, 0.25, 3.1), (2.2, 0.25, 0.2), 0.03)
    headlights(m, 3.04, 0.9, 0.6, 0.1)
    # The canvas over its hoops, the tailgate below.
    box(m, canvas, (0, 1.45, -1.0), (2.3, 1.6, 3.8), 0.08)
    cylinder(m, canvas, (0, 2.25, -1.0), "z", 1.15, 3.8, 12, phase=0.5)
    for z in (-2.5, -1.0, 0.5):
        arc_band(m, paint, (0, 2.2, z), "z", 1.15, 0.05, 0.08, 0, 180, 8)
    box(m, paint, (0, 0.75, -2.93), (2.3, 0.5, 0.06), 0.02)
    box(m, Material("army_can", (0.3, 0.34, 0.18), 0.7), (1.1, 0.6, 0.7), (0.2, 0.5, 0.35), 0.03)
    cylinder(m, Material("army_star", (0.9, 0.9, 0.85), 0.9), (-1.06, 1.2, 1.6), "x", 0.2, 0.02, 5)
    arches(m, TRIM, (2.1, -1.7), 0.65, 1.12, -0.1)
    mirrors(m, 1.05, 1.35, 2.1)
    return m


def army_6x6():
    m, paint = Mesh(), Material("army6_paint", (0.25, 0.3, 0.15), 0.85)
    camo = Material("army6_camo", (0.4, 0.3, 0.18), 0.9)
    dark = Material("army6_dark", (0.12, 0.14, 0.08), 0.9)
    hexahedron(m, paint, [(-1.2, 0.0, -3.7), (1.2, 0.0, -3.7), (1.2, 0.0, 3.3), (-1.2, 0.0, 3.3),
                          (-1.2, 0.9, -3.7), (1.2, 0.9, -3.7), (1.2, 0.9, 3.7), (-1.2, 0.9, 3.7)])  # hull, sloped nose
    cabin(m, paint, GLASS, 1.15, 1.05, 0.9, 2.0, 0.9, 3.1, 1.0, 2.8, rear_window=False)
    box(m, camo, (-0.6, 0.95, 0.6), (1.0, 0.08, 1.6))
    box(m, dark, (0.5, 0.95, -1.6), (1.1, 0.08, 1.8))
    box(m, camo, (0.3, 2.02, 1.8), (1.2, 0.04, 1.0))
    box(m, Material("army6_cargo", (0.2, 0.24, 0.12), 0.9), (0, 1.3, -1.8), (2.3, 0.8, 3.4), 0.06)
    cylinder(m, dark, (0, 2.1, 1.6), "y", 0.35, 0.15, 10)  # hatch
    cylinder(m, TRIM, (-0.9, 2.8, 1.2), "y", 0.025, 1.4, 5)  # antenna
    cylinder(m, TRIM, (0, 0.4, 3.75), "x", 0.17, 1.4, 10)  # winch
    headlights(m, 3.65, 0.7, 0.85, 0.09)
    for z in (2.4, -0.9, -2.4):
        axle(m, z, -0.05, 1.05)
    mirrors(m, 1.15, 1.5, 2.9)
    return m


def offroad_jeep():
    m, paint = Mesh(), Material("ojeep_paint", (0.45, 0.8, 0.1), 0.4)
    box(m, paint, (0, 0.3, 0), (1.7, 0.6, 3.8), 0.1)
    box(m, Material("ojeep_bonnet", (0.35, 0.65, 0.08), 0.4), (0, 0.62, 1.3), (1.5, 0.08, 1.1), 0.03)
    box(m, TRIM, (0, 0.75, -0.4), (1.3, 0.3, 1.2), 0.05)  # seats
    box(m, TRIM, (-0.3, 1.05, -0.7), (0.5, 0.6, 0.12), 0.04)
    box(m, TRIM, (0.3, 1.05, -0.7), (0.5, 0.6, 0.12), 0.04)
    hexahedron(m, GLASS, [(-0.7, 0.62, 0.5), (0.7, 0.62, 0.5), (0.7, 0.62, 0.55), (-0.7, 0.62, 0.55),
                          (-0.7, 1.1, 0.35), (0.7, 1.1, 0.35), (0.7, 1.1, 0.4), (-0.7, 1.1, 0.4)])
    for x, z in ((-0.7, 0.4), (0.7, 0.4), (-0.7, -1.2), (0.7, -1.2)):  # roll cage
        cylinder(m, TRIM, (x, 1.1, z), "y", 0.045, 0.85, 6)
    for z in (0.4, -1.2):
        cylinder(m, TRIM, (0, 1.5, z), "x", 0.045, 1.45, 6)
    for x in (-0.7, 0.7):
        cylinder(m, TRIM, (x, 1.5, -0.4), "z", 0.045, 1.6, 6)
    for i in range(4):
        cylinder(m, LAMP, (-0.45 + i * 0.3, 1.58, 0.42), "z", 0.08, 0.1, 8)
    box(m, TRIM, (0, 0.05, 1.95), (1.8, 0.18, 0.15), 0.03)
    headlights(m, 1.9, 0.45, 0.55, 0.1)
    arches(m, TRIM, (1.3, -1.3), 0.54, 0.92, 0.0)
    return m


def wheel(name, rim_color, lugs):
    """In the unit cylinder: diameter 1, width 1 along y."""
    m = Mesh()
    tyre = Material(name + "_tyre", (0.07, 0.07, 0.07), 0.95)
    cylinder(m, tyre, (0, 0, 0), "y", 0.46, 0.92, 16)
    for i in range(lugs):  # tread blocks, staggered
        import math
        t = 2 * math.pi * i / lugs
        c, s = math.cos(t), math.sin(t)
        y = 0.22 if i % 2 else -0.22
        r = 0.475
        hexahedron(m, tyre, [(c * 0.45 - s * 0.07, y - 0.22, s * 0.45 + c * 0.07),
                             (c * 0.45 + s * 0.07, y - 0.22, s * 0.45 - c * 0.07),
                             (c * 0.45 + s * 0.07, y + 0.22, s * 0.45 - c * 0.07),
                             (c * 0.45 - s * 0.07, y + 0.22, s * 0.45 + c * 0.07),
                             (c * r * 1.05 - s * 0.06, y - 0.2, s * r * 1.05 + c * 0.06),
                             (c * r * 1.05 + s * 0.06, y - 0.2, s * r * 1.05 - c * 0.06),
                             (c * r * 1.05 + s * 0.06, y + 0.2, s * r * 1.05 - c * 0.06),
                             (c * r * 1.05 - s * 0.06, y + 0.2, s * r * 1.05 + c * 0.06)])
    rim = Material(name + "_rim", rim_color, 0.4, 0.5)
    cylinder(m, rim, (0, 0, 0), "y", 0.3, 1.0, 10)
    hub = Material(name + "_hub", (0.2, 0.2, 0.2), 0.6, 0.3)
    cylinder(m, hub, (0, 0, 0), "y", 0.11, 1.06, 8)
    for i in range(5):  # spokes read the turning wheel
        import math
        t = 2 * math.pi * i / 5
        box(m, hub, (math.cos(t) * 0.2, 0, math.sin(t) * 0.2), (0.07, 1.03, 0.07))
    return m


VEHICLES = [  # (file, builder, wheel rim colour, tread lugs)
    ("vehicle1_jeep", "Jeep", jeep, (0.7, 0.7, 0.72), 14),
    ("vehicle2_cargo_truck", "CargoTruck", cargo_truck, (0.85, 0.85, 0.8), 16),
    ("vehicle3_six_wheeler", "SixWheeler", six_wheeler, (0.7, 0.7, 0.72), 16),
    ("vehicle4_raid_truck", "RaidTruck", raid_truck, (1.0, 0.45, 0.05), 14),
    ("vehicle5_suv", "SUV", suv, (0.8, 0.82, 0.85), 18),
    ("vehicle6_army_truck", "ArmyTruck", army_truck, (0.25, 0.28, 0.15), 12),
    ("vehicle7_army_6x6", "Army6x6", army_6x6, (0.2, 0.24, 0.12), 12),
    ("vehicle8_offroad_jeep", "OffroadJeep", offroad_jeep, (0.15, 0.15, 0.15), 12),
]


# --- props (metres in the frame of the scene node that shows them) -------------------------

WHITE = Material("white", (0.92, 0.92, 0.9), 0.6)
RED = Material("red", (0.8, 0.1, 0.08), 0.5)
STONE = [Material("stone_grey", (0.47, 0.45, 0.43), 0.95), Material("stone_warm", (0.52, 0.46, 0.4), 0.95),
         Material("stone_dark", (0.36, 0.35, 0.34), 0.95)]


def barrel():
    m, paint = Mesh(), Material("barrel_paint", (0.8, 0.35, 0.1), 0.45, 0.3)
    cylinder(m, paint, (0, 0, 0), "y", 0.37, 1.16, 12)
    for y in (-0.3, 0.3):
        cylinder(m, paint, (0, y, 0), "y", 0.4, 0.06, 12)
    cylinder(m, WHITE, (0, 0, 0), "y", 0.375, 0.18, 12)  # hazard band
    cylinder(m, STEEL, (0.15, 0.59, 0.1), "y", 0.05, 0.03, 6)  # bung
    return m


def stone(seed, size):
    m = Mesh()
    rock(m, STONE[seed % 3], (0, 0, 0), size, seed)
    rock(m, STONE[(seed + 1) % 3], (size[0] * 0.3, -size[1] * 0.25, size[2] * 0.25), [v * 0.45 for v in size], seed + 7)
    return m


def gate():
    """A checkpoint: two posts and a banner over a 14 m road, the ground 3 m below the node."""
    m = Mesh()
    post = Material("gate_post", (0.15, 0.17, 0.2), 0.6)
    banner = Material("gate_banner", (0.1, 0.35, 0.85), 0.5)
    chevron = Material("gate_chevron", (1.0, 0.85, 0.1), 0.4)
    for sx in (-1, 1):
        box(m, post, (sx * 6.8, 0.6, 0), (0.45, 7.6, 0.45), 0.06)
        box(m, post, (sx * 6.8, -2.95, 0), (1.0, 0.15, 1.0), 0.04)
        for y in (-1.5, 0.5, 2.5):  # reflective bands
            box(m, WHITE, (sx * 6.8, y, 0), (0.48, 0.3, 0.48), 0.02)
    box(m, banner, (0, 3.6, 0), (13.2, 1.4, 0.25), 0.08)
    for i in range(-2, 3):  # chevrons pointing the way through
        x = i * 2.2
        hexahedron(m, chevron, [(x - 0.5, 3.1, -0.16), (x - 0.1, 3.1, -0.16), (x + 0.5, 3.6, -0.16), (x + 0.1, 3.6, -0.16),
                                (x - 0.5, 3.1, 0.16), (x - 0.1, 3.1, 0.16), (x + 0.5, 3.6, 0.16), (x + 0.1, 3.6, 0.16)])
        hexahedron(m, chevron, [(x + 0.1, 3.6, -0.16), (x + 0.5, 3.6, -0.16), (x - 0.1, 4.1, -0.16), (x - 0.5, 4.1, -0.16),
                                (x + 0.1, 3.6, 0.16), (x + 0.5, 3.6, 0.16), (x - 0.1, 4.1, 0.16), (x - 0.5, 4.1, 0.16)])
    return m


def finish_arch():
    """The finish: a chequered arch over a 16 m road, the ground 3 m below the node."""
    m = Mesh()
    black = Material("finish_black", (0.05, 0.05, 0.06), 0.6)
    pillar = Material("finish_pillar", (0.85, 0.12, 0.1), 0.5)
    for sx in (-1, 1):
        box(m, pillar, (sx * 7.6, 0.5, 0), (0.9, 7.4, 0.9), 0.12)
        box(m, pillar, (sx * 7.6, -2.9, 0), (1.4, 0.3, 1.4), 0.05)
    box(m, pillar, (0, 4.3, 0), (16.2, 0.3, 0.7), 0.05)
    for row in range(2):
        for col in range(14):
            mat = WHITE if (row + col) % 2 else black
            box(m, mat, (-7.0 + col * (14.0 / 13), 3.0 + row * 0.9, 0), (14.0 / 13, 0.9, 0.35))
    return m


def train_engine():
    m = Mesh()
    body = Material("train_red", (0.7, 0.12, 0.1), 0.45)
    box(m, body, (0, 0.2, -0.8), (3.0, 2.8, 10.0), 0.15)
    box(m, body, (0, 0.6, 4.6), (2.8, 2.2, 2.4), 0.3)  # nose
    box(m, TRIM, (0, 1.75, -0.8), (2.9, 0.15, 10.0), 0.05)  # roof line
    for sx in (-1, 1):
        for z in (-4, -2, 0, 2):
            box(m, GLASS, (sx * 1.5, 0.9, z), (0.05, 0.8, 1.3))
        box(m, WHITE, (sx * 1.51, -0.4, -0.8), (0.04, 0.25, 10.0))
    box(m, GLASS, (0, 1.1, 5.81), (2.2, 0.8, 0.05))
    headlights(m, 5.82, 0.2, 0.9, 0.15)
    for z in (-4.5, -2.5, 2.5, 4.5):
        cylinder(m, TRIM, (0, -1.4, z), "x", 0.45, 2.6, 10)
    return m


def train_wagon():
    m = Mesh()
    body = Material("wagon_blue", (0.2, 0.3, 0.55), 0.6)
    box(m, body, (0, 0.2, 0), (3.0, 2.6, 11.6), 0.08)
    for z in range(-5, 6, 2):  # ribs
        box(m, TRIM, (0, 0.2, z), (3.06, 2.6, 0.12))
    for sx in (-1, 1):
        box(m, Material("wagon_door", (0.25, 0.36, 0.62), 0.6), (sx * 1.52, 0.1, 0), (0.04, 2.0, 2.4))
    box(m, TRIM, (0, -1.3, 0), (2.4, 0.4, 11.8))
    for z in (-4.5, -3.3, 3.3, 4.5):
        cylinder(m, TRIM, (0, -1.35, z), "x", 0.45, 2.6, 10)
    return m


def barrier_post():
    m = Mesh()
    box(m, WHITE, (0, 0, 0), (0.3, 1.2, 0.3), 0.04)
    box(m, TRIM, (0, -0.55, 0), (0.5, 0.1, 0.5), 0.02)
    cylinder(m, RED, (0, 0.4, 0.17), "z", 0.09, 0.05, 8)  # warning lamp
    return m


def barrier_arm():
    m = Mesh()
    for i in range(10):  # red and white bands along the arm
        box(m, RED if i % 2 else WHITE, (0, -2.25 + i * 0.5, 0), (0.15, 0.5, 0.15))
    return m


def passenger(shirt, trousers):
    """A person 1.8 m tall standing on the ground 0.9 m below the node."""
    m = Mesh()
    skin = Material("skin", (0.85, 0.65, 0.5), 0.8)
    for sx in (-1, 1):
        box(m, trousers, (sx * 0.11, -0.48, 0), (0.17, 0.84, 0.2), 0.03)
        box(m, TRIM, (sx * 0.11, -0.86, 0.04), (0.18, 0.08, 0.28), 0.02)
        box(m, shirt, (sx * 0.3, 0.16, 0), (0.13, 0.58, 0.15), 0.03)
    box(m, shirt, (0, 0.22, 0), (0.46, 0.62, 0.26), 0.06)
    box(m, skin, (0, 0.68, 0), (0.24, 0.28, 0.24), 0.05)
    box(m, Material("hair", (0.2, 0.13, 0.08), 0.9), (0, 0.84, -0.02), (0.26, 0.08, 0.26), 0.03)
    return m


def shelter():
    """A stop's shelter: its back wall is the node's box, the roof leans over the waiting side."""
    m = Mesh()
    frame = Material("shelter_frame", (0.3, 0.5, 0.8), 0.5)
    box(m, GLASS, (0, 0.1, 0), (0.08, 2.2, 3.8))
    box(m, frame, (0, -1.0, 0), (0.15, 0.15, 4.0))
    for z in (-1.95, 1.95):
        box(m, frame, (0, 0, z), (0.15, 3.0, 0.15))
        box(m, frame, (-1.3, 0, z), (0.12, 3.0, 0.12))
    box(m, frame, (-0.6, 1.5, 0), (1.7, 0.12, 4.2), 0.03)
    box(m, Material("bench", (0.55, 0.38, 0.2), 0.8), (-0.35, -0.95, 0), (0.45, 0.08, 3.0))
    return m


def arrow():
    """The checkpoint arrow, pointing along +z: yellow inside a dark outline. A flat arrow and a
    fin across it, so one of them shows its shape from any side."""
    m = Mesh()
    yellow = Material("arrow_yellow", (1.0, 0.82, 0.05), 0.5)
    line = Material("arrow_outline", (0.03, 0.03, 0.05), 1.0)
    for turn in (False, True):
        def at(x, y, z):
            return (y, x, z) if turn else (x, y, z)
        shaft = [at(x, y, z) for y in (-0.12, 0.12) for x, z in ((-0.16, -0.7), (0.16, -0.7), (0.16, 0.2), (-0.16, 0.2))]
        head = [at(x, y, z) for y in (-0.12, 0.12) for x, z in ((-0.6, 0.2), (0.6, 0.2), (0.0, 1.0), (0.0, 1.0))]
        outlined(m, yellow, line, lambda mm, mat, c=shaft: hexahedron(mm, mat, c), 0.05)
        outlined(m, yellow, line, lambda mm, mat, c=head: hexahedron(mm, mat, c), 0.05)
    return m


LEAVES = [Material("pine_needles", (0.16, 0.34, 0.18), 0.9), Material("leaves", (0.3, 0.48, 0.16), 0.9),
          Material("bush_leaves", (0.26, 0.42, 0.15), 0.9)]
BARK = Material("bark", (0.36, 0.25, 0.16), 0.95)


def pine(far):
    """A conifer about 9 m tall standing on the node's origin."""
    m = Mesh()
    cylinder(m, BARK, (0, 1.0, 0), "y", 0.25, 2.0, 5 if far else 6, radius2=0.18)
    tiers = ((2.2, 3.4, 2.0), (4.2, 2.9, 1.6), (6.0, 2.6, 1.1)) if not far else ((2.2, 6.6, 2.0),)
    for y, h, r in tiers:
        cylinder(m, LEAVES[0], (0, y + h / 2, 0), "y", r, h, 5 if far else 8, radius2=0.02)
    return m


def broadleaf(far):
    """A leafy tree about 7 m tall standing on the node's origin."""
    m = Mesh()
    cylinder(m, BARK, (0, 1.4, 0), "y", 0.3, 2.8, 5 if far else 6, radius2=0.2)
    rock(m, LEAVES[1], (0, 4.6, 0), (4.4, 3.6, 4.4), 11)
    if not far:
        rock(m, LEAVES[1], (0.9, 5.4, 0.5), (2.6, 2.2, 2.6), 12)
        rock(m, LEAVES[1], (-0.8, 4.2, -0.7), (2.4, 2.0, 2.4), 13)
    return m


def cliff_wall(along_x):
    """A run of boulders filling a 20 m edge wall (8 m high, 3 m thick), along x or z."""
    m = Mesh()
    for i in range(5):
        t = -8.0 + i * 4.0
        size = (5.2, 8.4 - (i % 2) * 1.2, 4.0) if along_x else (4.0, 8.4 - (i % 2) * 1.2, 5.2)
        centre = (t, -0.2 * (i % 2), 0.3 * ((i % 3) - 1)) if along_x else (0.3 * ((i % 3) - 1), -0.2 * (i % 2), t)
        rock(m, STONE[i % 3], centre, size, 40 + i)
    return m


def bush():
    m = Mesh()
    rock(m, LEAVES[2], (0, 0.45, 0), (1.8, 1.1, 1.6), 21)
    return m


PROPS = [  # (node, builder, the stand-in's scale in the scene files)
    ("Barrel", barrel, (0.8, 1.2, 0.8)),
    ("RockA", lambda: stone(1, (2.2, 1.6, 1.8)), (2.2, 1.6, 1.8)),
    ("RockB", lambda: stone(2, (2.2, 1.6, 1.8)), (2.2, 1.6, 1.8)),
    ("RockC", lambda: stone(3, (2.2, 1.6, 1.8)), (2.2, 1.6, 1.8)),
    ("Boulder", lambda: stone(4, (2.4, 3.0, 3.2)), (2.2, 3.0, 3.2)),
    ("Gate", gate, (14, 9, 1.5)),
    ("FinishArch", finish_arch, (16, 9, 2)),
    ("TrainEngine", train_engine, (3, 3.6, 12)),
    ("TrainWagon", train_wagon, (3, 3.2, 12)),
    ("BarrierPost", barrier_post, (0.3, 1.2, 0.3)),
    ("BarrierArm", barrier_arm, (0.15, 5, 0.15)),
    ("Passenger1", lambda: passenger(Material("shirt1", (0.85, 0.25, 0.2), 0.9), Material("jeans", (0.2, 0.25, 0.4), 0.9)), (1, 1, 1)),
    ("Passenger2", lambda: passenger(Material("shirt2", (0.2, 0.6, 0.3), 0.9), Material("slacks", (0.3, 0.28, 0.25), 0.9)), (1, 1, 1)),
    ("Passenger3", lambda: passenger(Material("shirt3", (0.95, 0.8, 0.3), 0.9), Material("jeans", (0.2, 0.25, 0.4), 0.9)), (1, 1, 1)),
    ("Shelter", shelter, (0.3, 3, 4)),
    ("Arrow", arrow, (1, 1, 1)),
    # Scenery the 3D view scatters over the wild ground; "Far" ones stand in when small on screen.
    ("Pine", lambda: pine(False), (1, 1, 1)),
    ("PineFar", lambda: pine(True), (1, 1, 1)),
    ("Broadleaf", lambda: broadleaf(False), (1, 1, 1)),
    ("BroadleafFar", lambda: broadleaf(True), (1, 1, 1)),
    ("Bush", bush, (1, 1, 1)),
    ("CliffWallX", lambda: cliff_wall(True), (20, 8, 3)),
    ("CliffWallZ", lambda: cliff_wall(False), (3, 8, 20)),
]


def into_unit_box(mesh, position, scale):
    return mesh.transformed(lambda p: tuple((p[i] - position[i]) / scale[i] for i in range(3)),
                            lambda n: tuple(n[i] * scale[i] for i in range(3)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "models"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for file, name, build, rim, lugs in VEHICLES:
        position, scale = PLACE[name]
        body = build()
        nodes = [("Body", into_unit_box(body, position, scale), position, scale),
                 ("Wheel", wheel(name.lower(), rim, lugs), (0, 0, 0), (1, 1, 1))]
        size = write_glb(os.path.join(args.out, file + ".glb"), nodes)
        total += size
        print(f"{file}.glb: {body.triangles()} body triangles, {size // 1024} KiB")
    props = [(name, into_unit_box(build(), (0, 0, 0), scale), (0, 0, 0), scale) for name, build, scale in PROPS]
    size = write_glb(os.path.join(args.out, "props.glb"), props)
    total += size
    print(f"props.glb: {sum(m.triangles() for _, m, _, _ in props)} triangles, {size // 1024} KiB")
    print(f"models: {total // 1024} KiB in all")


if __name__ == "__main__":
    main()
