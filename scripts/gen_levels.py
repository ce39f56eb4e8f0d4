#!/usr/bin/env python3
"""Writes the level scenes Level2 … Level10, FreeMode and demo_level, their terrain prefabs and
the shared vehicle roster from the course tables below, and the rock walls at the edge of the
hand-built Level1's terrain.

The autopilot (and a player following the arrow) drives straight from checkpoint to checkpoint,
so each course is a polyline: the road is carved into seeded hills along it, its grade held to the
level's limit, with a flat pad at each checkpoint to turn on. Run from the repository root:

    python3 scripts/gen_levels.py
"""
import base64
import json
import math
import os
import random
import subprocess
import sys

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
ORIGIN_X = 700.0  # m: our courses lie east of the shared "GameTerrain" (300 m square at the origin)
SPACING = 2.5     # m between height samples
BASE = 7.0        # m: lowest ground; pits and water basins go below it

# Garage order; the two test vehicles stand in until the garage's own prefabs land.
ROSTER = ["Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4", "Vehicle5", "Vehicle6", "Vehicle7", "Vehicle8"]
STAND_INS = ["Jeep4x4", "SixWheeler"]


def prefab_exists(name):
    return os.path.exists(os.path.join(ASSETS, "prefabs", name + ".json"))


def roster_prefabs():
    """The garage's own prefabs once they are committed, else the two test vehicles in turn."""
    tracked = subprocess.run(["git", "ls-files", "Vehicle[1-8]_*.json"], cwd=os.path.join(ASSETS, "prefabs"),
                             capture_output=True, text=True).stdout.split()
    garage = sorted(f[:-5] for f in tracked)
    if len(garage) == 8:
        return garage
    return [STAND_INS[i % 2] for i in range(8)]


def roof_height(prefab):
    """Top of the vehicle's "Player" colliders, m above its origin."""
    top = 0.0

    def walk(n, y):
        nonlocal top
        y += n.get("position", [0, 0, 0])[1]
        for c in n.get("components", []):
            if c["type"] == "BoxCollider" and n.get("tag") == "Player":
                size = c.get("size", n.get("scale", [1, 1, 1]))
                top = max(top, y + c.get("center", [0, 0, 0])[1] + size[1] / 2)
        for ch in n.get("children", []):
            walk(ch, y)
    walk(json.load(open(os.path.join(ASSETS, "prefabs", prefab + ".json"))), -json.load(
        open(os.path.join(ASSETS, "prefabs", prefab + ".json"))).get("position", [0, 0, 0])[1])
    return round(top + 0.25, 2)


def box(name, pos, scale, color, rot=None, tag=None, collider=True, extra=None, trigger=False):
    n = {"name": name, "position": [round(v, 3) for v in pos], "scale": scale,
         "components": [{"type": "MeshRenderer", "shape": "box", "color": color}]}
    if rot is not None:
        n["rotation"] = rot
    if tag:
        n["tag"] = tag
    if collider:
        c = {"type": "BoxCollider"}
        if trigger:
            c["isTrigger"] = True
        n["components"].append(c)
    n["components"] += extra or []
    return n


def trigger(name, pos, size, comps, rot=None, tag=None, color=None):
    n = {"name": name, "position": [round(v, 3) for v in pos],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + comps}
    if color:
        n["components"].insert(0, {"type": "MeshRenderer", "shape": "box", "color": color, "castShadow": False})
        n["scale"] = size
        n["components"][1] = {"type": "BoxCollider", "isTrigger": True}
    if rot is not None:
        n["rotation"] = rot
    if tag:
        n["tag"] = tag
    return n


# ---------------------------------------------------------------- roster

def write_roster():
    prefabs = roster_prefabs()
    vehicles = []
    for i, p in enumerate(prefabs, 1):
        roof = roof_height(p)
        vehicles.append({
            "prefab": p, "name": f"Vehicle {i}", "active": False,
            "overrides": [{"component": "CarController", "fields": {
                "healthbar": "/Canvas/HUD/Damage", "mycamera": "/Main Camera", "com1": "CameraTarget",
                "Reverse": "/Canvas/Controls/Reverse", "Forward": "/Canvas/Controls/Drive"}}],
            "components": [
                {"type": "OffRoadVehicleViewConfig", "lookAtPoint": "CameraTarget", "driverView": "FixedViewAnchor"},
                {"type": "ChangePointerDirectionScript"}],
            "children": [
                {"name": "Roof Sensor", "components": [
                    {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 0.3, 1.6], "center": [0, roof, 0]},
                    {"type": "ColliderForGameOver"}]},
                {"name": "Parking Marker", "tag": "GameController", "components": [
                    {"type": "BoxCollider", "size": [0.5, 0.3, 0.5], "center": [0, 0.3, 0]}]},
                {"name": "Lift", "active": False, "position": [0, 1.16, -1.15], "scale": [1.8, 0.15, 2.4],
                 "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.85, 0.75, 0.1, 1]}]}]})
    roster = {"name": "Roster",
              "components": [{"type": "OffRoadVehicleManager",
                              "vehicles": [f"Vehicle {i}" for i in range(1, 9)], "cameraController": "/Main Camera"}],
              "children": vehicles}
    dump(os.path.join(ASSETS, "prefabs", "Roster.json"), roster)


def main_camera(start):
    """The chase camera over the roster's camera nodes, with the checkpoint arrow."""
    cam = {"type": "CameraDefault", "target": "/Roster/Vehicle 1/CameraTarget"}
    for i in range(1, 9):
        cam[f"target{i}"] = f"/Roster/Vehicle {i}/CameraTarget"
        cam[f"toptarget{i}"] = f"/Roster/Vehicle {i}/TopViewAnchor"
        cam[f"Fixedtarget{i}"] = f"/Roster/Vehicle {i}/FixedViewAnchor"
    arrow_part = lambda name, pos, rot, scale: {
        "name": name, "position": pos, "rotation": rot, "scale": scale,
        "components": [{"type": "MeshRenderer", "shape": "box", "color": [1, 0.85, 0.1, 1],
                        "emissive": 0.6, "castShadow": False}]}
    return {"name": "Main Camera", "position": [start[0], start[1] + 4.9, start[2] - 12], "rotation": [15, 0, 0],
              "components": [{"type": "CameraView", "fieldOfView": 60, "farClip": 1200}, cam],
              "children": [{"name": "PointerArrowParent", "tag": "Arrow", "position": [0, 1.1, 7],
                            "components": [{"type": "SmoothLookAt"}],
                            "children": [arrow_part("Shaft", [0, 0, 0], [0, 0, 0], [0.18, 0.18, 0.9]),
                                         arrow_part("Head", [0, 0, 0.45], [0, 45, 0], [0.45, 0.18, 0.45])]}]}


# ---------------------------------------------------------------- terrain

# The ids of a surface map are the order of the surface table.
SURFACES = [k["name"] for k in json.load(open(os.path.join(ASSETS, "prefabs", "Surfaces.json")))["components"][0]["surfaces"]]
STEEP = math.tan(math.radians(32))  # slopes above it show bare rock
FORD_RADIUS = 8.0  # m of a ford's dip in the road

class Road:
    """One carved road: a polyline and its heights every metre along it."""

    def __init__(self, points):
        self.points = points
        self.seg_s = [0.0]
        for a, b in zip(points, points[1:]):
            self.seg_s.append(self.seg_s[-1] + math.dist(a, b))
        self.length = self.seg_s[-1]
        self.heights = []

    def at(self, s):
        for i in range(len(self.points) - 1):
            if s <= self.seg_s[i + 1] or i == len(self.points) - 2:
                a, b = self.points[i], self.points[i + 1]
                t = (s - self.seg_s[i]) / max(self.seg_s[i + 1] - self.seg_s[i], 1e-6)
                return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        return self.points[-1]

    def nearest(self, x, z):
        """(distance, metres along, signed offset: positive to the right of travel)."""
        best = (1e9, 0.0, 0.0)
        for i, (a, b) in enumerate(zip(self.points, self.points[1:])):
            dx, dz = b[0] - a[0], b[1] - a[1]
            L2 = dx * dx + dz * dz
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / L2))
            ex, ez = x - a[0] - dx * t, z - a[1] - dz * t
            d = math.hypot(ex, ez)
            if d < best[0]:
                L = math.sqrt(L2)
                best = (d, self.seg_s[i] + t * L, (ex * dz - ez * dx) / L)
        return best

    def height(self, s):
        return self.heights[max(0, min(len(self.heights) - 1, int(round(s))))]


class Course:
    def __init__(self, cfg):
        self.cfg = cfg
        self.size = cfg["size"]
        self.res = int(self.size / SPACING) + 1
        rnd = random.Random(cfg["seed"])
        self.waves = []
        for _ in range(7):
            length = rnd.uniform(45, 170)
            ang = rnd.uniform(0, math.pi)
            self.waves.append((math.cos(ang) * 2 * math.pi / length, math.sin(ang) * 2 * math.pi / length,
                               rnd.uniform(0, 2 * math.pi), length / 170))
        self.amp = cfg["hills"]
        self.points = cfg["route"]
        self.main = Road(self.points)
        self.crest_list = [(*self.on_leg(leg, where), height, grade, top)
                           for (leg, where, height, grade, top) in cfg.get("crests", [])]
        self.main.heights = self.profile(self.main, cfg["grade"])
        self.roads = [self.main] + [self.bypass(*b) for b in cfg.get("bypasses", [])]
        self.pit_list = list(cfg.get("pits", []))
        half = cfg["width"] / 2
        for (leg, where, side, r, floor) in cfg.get("beside", []):
            (x, z), (rx, rz) = self.on_leg(leg, where), self.right(leg)
            off = side * (half + 0.85 * r + 2.0)
            self.pit_list.append((x + rx * off, z + rz * off, r, floor))
        self.ford_list = []
        self.ford_list = self.fords()

    def on_leg(self, leg, where):
        a, b = self.points[leg], self.points[leg + 1]
        return a[0] + (b[0] - a[0]) * where, a[1] + (b[1] - a[1]) * where

    def right(self, leg):
        a, b = self.points[leg], self.points[leg + 1]
        L = math.dist(a, b)
        return (b[1] - a[1]) / L, -(b[0] - a[0]) / L

    def hills(self, x, z):
        s = sum(a * math.sin(kx * x + kz * z + ph) for kx, kz, ph, a in self.waves)
        norm = sum(a for *_, a in self.waves)
        h = BASE + 3 + self.amp * (0.5 + 0.5 * s / norm)
        for (cx, cz, height, grade, top) in self.crest_list:
            # a flat top of `top` m, flanks at `grade`: a climb and a descent near the vehicles' limits
            r = top / 2 + height / math.tan(math.radians(grade))
            d = math.hypot(x - cx, z - cz)
            h += height * max(0.0, min(1.0, (r - d) / (r - top / 2)))
        return h

    def crest_grade(self, x, z):
        """The steepest grade a crest allows at (x, z), or None away from every crest."""
        best = None
        for (cx, cz, height, grade, top) in self.crest_list:
            r = top / 2 + height / math.tan(math.radians(grade))
            if math.hypot(x - cx, z - cz) < r + 6:
                best = max(best or 0, grade)
        return best

    def profile(self, road, grade, ends=None):
        """Road heights every metre, grade-limited both ways; a bypass starts and ends at `ends`."""
        n = int(road.length) + 1
        raw = [self.hills(*road.at(s)) for s in range(n)]
        steep = [self.crest_grade(*road.at(s)) for s in range(n)]
        h = []
        for i in range(n):
            k = 3 if steep[i] else 12  # m either side: smooths the ride over short bumps, keeps crests steep
            window = raw[max(0, i - k):i + k + 1]
            h.append(sum(window) / len(window))
        g = [math.tan(math.radians(max(grade, steep[i] or 0))) for i in range(n)]
        if ends:
            h[0], h[-1] = ends
        for i in range(1, n - (1 if ends else 0)):
            h[i] = min(h[i], h[i - 1] + g[i])
        for i in range(n - 2, 0 if ends else -1, -1):
            h[i] = min(h[i], h[i + 1] + g[i])
        if ends:  # fill where the ground falls away from an end faster than the grade allows
            for i in range(1, n - 1):
                h[i] = max(h[i], h[i - 1] - g[i])
            for i in range(n - 2, 0, -1):
                h[i] = max(h[i], h[i + 1] - g[i])
        return h

    def bypass(self, leg, a, b, offset):
        """The slow, safe line: it leaves leg `leg` at fraction `a`, bows `offset` m to the side
        (positive: right) and meets the leg again at `b`."""
        (rx, rz) = self.right(leg)
        pts = []
        for t, bow in [(0, 0), (0.15, 0.7), (0.35, 1), (0.65, 1), (0.85, 0.7), (1, 0)]:
            x, z = self.on_leg(leg, a + (b - a) * t)
            pts.append((x + rx * offset * bow, z + rz * offset * bow))
        road = Road(pts)
        ends = [self.main.height(self.main.nearest(*p)[1]) for p in (pts[0], pts[-1])]
        road.heights = self.profile(road, self.cfg["grade"], ends)
        return road

    def nearest(self, x, z):
        """(distance to the nearest road, that road, metres along it, signed offset)."""
        best = None
        for road in self.roads:
            d, s, off = road.nearest(x, z)
            if best is None or d < best[0]:
                best = (d, road, s, off)
        return best

    def camber(self, road, s):
        """Tangent of the road's fall across it at `s`: positive, the right side is lower."""
        if road is not self.main:
            return 0.0
        for (leg, a, b, degrees) in self.cfg.get("cambers", []):
            s0, L = self.main.seg_s[leg], self.main.seg_s[leg + 1] - self.main.seg_s[leg]
            if s0 + a * L <= s <= s0 + b * L:
                ramp = min(s - s0 - a * L, s0 + b * L - s, 8.0) / 8.0  # eased in and out over 8 m
                return math.tan(math.radians(degrees)) * ramp
        return 0.0

    def fords(self):
        """Each ford as (x, z, heading, water surface height, depth): a dip in a flat stretch of road."""
        out = []
        for (leg, where, depth) in self.cfg.get("fords", []):
            a, b = self.points[leg], self.points[leg + 1]
            x, z = self.on_leg(leg, where)
            out.append((x, z, heading(a, b), self.main.height(self.main.nearest(x, z)[1]) - 0.05, depth))
        return out

    def ground(self, x, z):
        """Height of the finished terrain at (x, z), node-local."""
        dip = 0.0
        for (fx, fz, _, _, depth) in self.ford_list:
            d = math.hypot(x - fx, z - fz)
            if d < FORD_RADIUS:
                dip = max(dip, (depth + 0.05) * smooth(1 - d / FORD_RADIUS))
        return self.dry_ground(x, z) - dip

    def dry_ground(self, x, z):
        h = self.hills(x, z)
        for (cx, cz, r, depth) in self.pit_list:
            d = math.hypot(x - cx, z - cz)
            if d < r:
                h = min(h, depth + (h - depth) * smooth(d / r) ** 3)
        half = self.cfg["width"] / 2
        shoulder = self.cfg.get("shoulder", 9)
        pad = self.cfg.get("pad", 14)
        total, weight = 0.0, 0.0
        for road in self.roads:
            d, s, off = road.nearest(x, z)
            if road is self.main:
                for (px, pz) in self.points:
                    dp = math.hypot(x - px, z - pz)
                    if dp < pad:
                        d = min(d, half * dp / pad)
            if d > half + shoulder:
                continue
            surface = road.height(s) - self.camber(road, s) * max(-half, min(half, off))
            carved = surface if d <= half else surface + (h - surface) * smooth((d - half) / shoulder)
            # Where two roads part, the nearer one holds and the ground between them ramps across.
            w = 1.0 / max(d, 0.1) ** 3
            total, weight = total + w * carved, weight + w
        return total / weight if weight else h

    def surface(self, x, z, h, slope):
        """The level's ground at (x, z): its road, a verge, its wild ground, and what water,
        height and steepness make of them."""
        road, verge, wild = self.cfg["ground"]
        d = self.nearest(x, z)[0]
        half = self.cfg["width"] / 2
        for (px, pz) in self.points:
            if math.hypot(x - px, z - pz) < self.cfg.get("pad", 14) * 0.6:
                return road
        if d <= half and any(math.hypot(x - fx, z - fz) < FORD_RADIUS * 0.8 for (fx, fz, *_) in self.ford_list):
            return "shallowWater"
        for (leg, a, b, name) in self.cfg.get("patches", []):
            s0, L = self.main.seg_s[leg], self.main.seg_s[leg + 1] - self.main.seg_s[leg]
            dm, sm, _ = self.main.nearest(x, z)
            if dm <= half + 1.5 and s0 + a * L <= sm <= s0 + b * L:
                return name
        if d <= half:
            # snow lies where the road runs high and level enough to hold it, not on the crests
            return "snow" if h > self.cfg.get("snow_road", 1e9) and self.crest_grade(x, z) is None else road
        for (cx, cz, r, depth) in self.pit_list:
            if depth > 1.0 and math.hypot(x - cx, z - cz) < r + 4:
                return "shallowWater" if h < depth + 1.6 else "sand"
        if d <= half + 2.5:
            return verge
        if slope > STEEP:
            return "rock"
        snow = self.cfg.get("snowline")
        if snow is not None and h > snow:
            return "snow"
        return wild

    def prefab(self, name):
        top = BASE + 4 + self.amp + 2
        ground = [[self.ground(-self.size / 2 + i * SPACING, -self.size / 2 + j * SPACING) for i in range(self.res)]
                  for j in range(self.res)]
        heights, ids = bytearray(), bytearray()
        for j in range(self.res):
            for i in range(self.res):
                h = ground[j][i]
                heights += int(round(max(0.0, min(1.0, h / top)) * 65535)).to_bytes(2, "little")
                dx = ground[j][min(i + 1, self.res - 1)] - ground[j][max(i - 1, 0)]
                dz = ground[min(j + 1, self.res - 1)][i] - ground[max(j - 1, 0)][i]
                slope = math.hypot(dx, dz) / (2 * SPACING)
                ids.append(SURFACES.index(self.surface(-self.size / 2 + i * SPACING, -self.size / 2 + j * SPACING,
                                                       h, slope)))
        self.top = top
        return {"name": name, "tag": "Ground", "position": [ORIGIN_X, 0, 0],
                "components": [{"type": "HeightfieldTerrain", "size": [self.size, top, self.size],
                                "resolution": self.res, "seed": self.cfg["seed"],
                                "heightMap": base64.b64encode(bytes(heights)).decode(),
                                "surfaceMap": base64.b64encode(bytes(ids)).decode(), "surfaceTable": "Surfaces",
                                "friction": 0.7, "rollingResistance": 0.03}],
                "children": [{"name": "Surfaces", "prefab": "Surfaces"}]}

    def sample(self, x, z):
        """Height of the collision surface: the grid's two triangles, interpolated bilinearly."""
        fx, fz = (x + self.size / 2) / SPACING, (z + self.size / 2) / SPACING
        i, j = int(fx), int(fz)
        tx, tz = fx - i, fz - j
        g = lambda a, b: self.ground(-self.size / 2 + a * SPACING, -self.size / 2 + b * SPACING)
        return (g(i, j) * (1 - tx) * (1 - tz) + g(i + 1, j) * tx * (1 - tz) +
                g(i, j + 1) * (1 - tx) * tz + g(i + 1, j + 1) * tx * tz)


def edge_walls(sample, size, origin_x, inset=2.0, seg=20.0, above=5.0):
    """Rock walls just inside the terrain's edge, each segment from below the ground to `above` m
    over its highest point: the vehicle meets a wall instead of driving off into the void."""
    half = size / 2 - inset
    n = int(round(size / seg))
    step = size / n
    walls = []
    for side, (along_x, fixed) in enumerate([(True, half), (True, -half), (False, half), (False, -half)]):
        for k in range(n):
            t0 = -size / 2 + k * step
            ts = [t0 + step * f / 8 for f in range(9)]
            hs = [sample(t, fixed) if along_x else sample(fixed, t) for t in ts]
            lo, hi = min(hs) - 1.0, max(hs) + above
            mid = t0 + step / 2
            x, z = (mid, fixed) if along_x else (fixed, mid)
            scale = [step + 0.5, round(hi - lo, 2), 3] if along_x else [3, round(hi - lo, 2), step + 0.5]
            walls.append(box(f"Edge {side * n + k + 1}", [origin_x + x, (lo + hi) / 2, z], scale,
                             [0.66, 0.6, 0.52, 1]))
    return {"name": "World Edge", "children": walls}


def heightfield_sampler(prefab):
    """Ground height of a committed heightfield prefab at node-local (x, z), bilinear."""
    c = json.load(open(os.path.join(ASSETS, "prefabs", prefab + ".json")))["components"][0]
    size, res, h = c["size"], c["resolution"], c["heights"]
    cell = size[0] / (res - 1)

    def sample(x, z):
        fx = max(0.0, min(res - 1.001, (x + size[0] / 2) / cell))
        fz = max(0.0, min(res - 1.001, (z + size[2] / 2) / cell))
        i, j = int(fx), int(fz)
        tx, tz = fx - i, fz - j
        g = lambda a, b: h[b * res + a] * size[1]
        return (g(i, j) * (1 - tx) * (1 - tz) + g(i + 1, j) * tx * (1 - tz) +
                g(i, j + 1) * (1 - tx) * tz + g(i + 1, j + 1) * tx * tz)
    return sample, size[0]


def patch_level1():
    """Level1 is hand-built on "GameTerrain"; only its edge walls and the terrain's surface map
    come from here."""
    path = os.path.join(ASSETS, "scenes", "Level1.json")
    scene = json.load(open(path))
    sample, size = heightfield_sampler("GameTerrain")
    nodes = [n for n in scene["nodes"] if n.get("name") != "World Edge"]
    at = next(i for i, n in enumerate(nodes) if n.get("name") == "Fall Zone")
    nodes.insert(at, edge_walls(sample, size, 0.0))
    scene["nodes"] = nodes
    dump(path, scene)
    gates = next(n for n in nodes if n.get("name") == "LightParent")["children"]
    line = [next(n for n in nodes if n.get("prefab") == "Roster")["position"]] + [g["position"] for g in gates] + \
        [next(n for n in nodes if n.get("name") == "Finish")["position"]]
    paint_game_terrain(Road([(p[0], p[2]) for p in line]))


def paint_game_terrain(line, half=6.0, verge=2.5):
    """The first level's ground: a sealed track along its line, a gravel verge, grass, bare rock
    on the steep."""
    path = os.path.join(ASSETS, "prefabs", "GameTerrain.json")
    prefab = json.load(open(path))
    terrain = prefab["components"][0]
    (sx, sy, sz), res = terrain["size"], terrain["resolution"]
    h = [v * sy for v in terrain["heights"]]
    cx, cz = sx / (res - 1), sz / (res - 1)
    ids = bytearray()
    for j in range(res):
        for i in range(res):
            x, z = -sx / 2 + i * cx, -sz / 2 + j * cz
            d = line.nearest(x, z)[0]
            dx = h[j * res + min(i + 1, res - 1)] - h[j * res + max(i - 1, 0)]
            dz = h[min(j + 1, res - 1) * res + i] - h[max(j - 1, 0) * res + i]
            steep = math.hypot(dx / (2 * cx), dz / (2 * cz)) > STEEP
            ids.append(SURFACES.index("road" if d <= half else "gravel" if d <= half + verge else
                                      "rock" if steep else "grass"))
    terrain.update({"surfaceMap": base64.b64encode(bytes(ids)).decode(), "surfaceTable": "Surfaces"})
    prefab["children"] = [{"name": "Surfaces", "prefab": "Surfaces"}]
    with open(path, "w") as f:  # one line, as it was drawn
        json.dump(prefab, f, separators=(",", ":"))
        f.write("\n")


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def world(c, x, z, up=0.0):
    return [ORIGIN_X + x, c.sample(x, z) + up, z]


# ---------------------------------------------------------------- scene

def level_scene(n, cfg):
    c = Course(cfg)
    terrain = c.prefab(f"Terrain_L{n}" if n else cfg["terrain"])
    dump(os.path.join(ASSETS, "prefabs", terrain["name"] + ".json"), terrain)

    pts = c.points
    start, route = pts[0], pts[1:]
    nodes = [{"name": "Gameplay Handler", "components": [{
        "type": "GameplayScript", "TimeText": "/Canvas/HUD/Timer", "PauseDialog": "/Canvas/Pause Menu/Pause Dialog",
        "GameCompleteDialog": "/Canvas/Complete Dialog", "GameFailDialog": "/Canvas/Fail Dialog",
        "Controls": "/Canvas/Controls", "GameButtons": ["/Canvas/HUD/Pause", "/Canvas/HUD/Camera"]}]},
        {"prefab": terrain["name"]}]

    final_bay = cfg.get("final_bay", False)
    has_finish = bool(n) and not final_bay
    if not n:
        route = []  # an open drive: the trail is carved, nothing to pass
    checkpoints = []
    last = len(route) - 1 if has_finish else len(route)
    for i, p in enumerate(route[:last] if has_finish else route):
        prev = pts[i]
        rot = [0, round(heading(prev, p), 2), 0]
        checkpoints.append({"name": f"Checkpoint {i + 1}", "active": i == 0, "position": world(c, *p, 3.0),
                            "rotation": rot, "scale": [cfg.get("gate", 14), 9, 1.5], "components": [
                                {"type": "MeshRenderer", "shape": "box", "color": [0.25, 0.95, 0.35, 0.35]},
                                {"type": "BoxCollider", "isTrigger": True}, {"type": "PointHandler"}]})
    nodes.append({"name": "LightParent", "children": checkpoints})
    if has_finish:
        f = route[-1]
        nodes.append({"name": "Finish", "position": world(c, *f, 3.0), "rotation": [0, round(heading(pts[-2], f), 2), 0],
                      "scale": [16, 9, 2], "components": [
                          {"type": "MeshRenderer", "shape": "box", "color": [1, 1, 1, 0.45]},
                          {"type": "BoxCollider", "isTrigger": True}, {"type": "finish"}]})
    nodes.append(edge_walls(c.sample, c.size, ORIGIN_X))
    nodes.append({"name": "Fall Zone", "position": [ORIGIN_X, -12, 0], "scale": [c.size + 200, 4, c.size + 200],
                  "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "ColliderHandler"}]})
    for k, (px, pz, r, depth) in enumerate(c.pit_list):
        if depth > 1.0:  # a water basin: the surface sits below the road's shoulders
            nodes.append(trigger(f"Water {k + 1}", [ORIGIN_X + px, depth + 1.2, pz], [r * 1.3, 2.4, r * 1.3],
                                 [{"type": "ColliderHandler", "cause": "Water"}], color=[0.15, 0.35, 0.75, 0.7]))
        else:      # a cliff: whatever falls into the chasm has lost
            nodes.append(trigger(f"Chasm {k + 1}", [ORIGIN_X + px, 1.0, pz], [r * 1.6, 2.0, r * 1.6],
                                 [{"type": "ColliderHandler"}]))
    for k, (fx, fz, rot, top, _) in enumerate(c.ford_list):  # the water over the road only
        nodes.append(trigger(f"Ford {k + 1}", [ORIGIN_X + fx, top - 1.0, fz], [cfg["width"], 2.0, FORD_RADIUS * 1.6],
                             [{"type": "Ford"}], rot=[0, round(rot, 2), 0], color=[0.25, 0.45, 0.6, 0.55]))
    for k, (si, frac) in enumerate(cfg.get("changers", [])):
        a, b = pts[si], pts[si + 1]
        p = (a[0] + (b[0] - a[0]) * frac, a[1] + (b[1] - a[1]) * frac)
        nodes.append(trigger(f"Direction Changer {k + 1}", world(c, *p, 2.0), [cfg["width"] + 4, 5, 2],
                             [], rot=[0, round(heading(a, b), 2), 0], tag="DirectionChanger"))
    nodes += [{"name": "LevelFailSound", "components": [{"type": "SoundEmitter", "clip": "fail"}]},
              {"name": "LevelCompleteSound", "components": [{"type": "SoundEmitter", "clip": "complete"}]}]

    canvas_extra, canvas_over = [], []
    bays = cfg.get("bays", [])
    for b, idx in enumerate(bays, 1):
        nodes += bay_nodes(c, b, idx, pts, canvas_extra, last=b == len(bays))
    if final_bay:
        nodes += final_bay_nodes(c, pts, canvas_extra, canvas_over)
    content = [[] for _ in range(10)]
    if n:
        content[n - 1] = level_content(c, cfg, pts)
        nodes.append({"name": "Levels", "components": [{"type": "LevelSelectScript", "LevelsParent": ".",
                                                         "LevelText": "/Canvas/HUD/Level Title"}],
                      "children": [{"name": f"Level {k + 1}", "active": False, "children": content[k]}
                                   for k in range(10)]})
    else:
        nodes.append({"name": "Scenery", "children": level_content(c, cfg, pts)})
    yaw = heading(start, pts[1]) if len(pts) > 1 else cfg.get("yaw", 0)
    camera = main_camera(world(c, *start, 1.0))
    if not n:
        camera["children"][0]["active"] = False
    nodes.append(camera)
    nodes.append({"prefab": "Roster", "position": world(c, *start, 1.0), "rotation": [0, round(yaw, 2), 0],
                  "overrides": [{"node": f"Vehicle {i}/Lift", "active": True} for i in range(1, 9)] if final_bay else []})
    if not n:  # an open drive: no clock to beat, no level to name, nothing for the arrow to point at
        canvas_over += [{"node": "HUD/Timer", "active": False}, {"node": "HUD/Level Title", "active": False}]
    canvas_over += [{"node": "Objective Dialog/Title", "component": "TextLabel", "fields": {"text": cfg["title"]}},
                    {"node": "Objective Dialog/Text", "component": "TextLabel", "fields": {"text": cfg["text"]}}]
    canvas = {"prefab": "LevelCanvas", "overrides": canvas_over}
    if canvas_extra:
        canvas["children"] = canvas_extra
    nodes.append(canvas)
    for node in nodes:
        if node.get("overrides") == []:
            del node["overrides"]
    name = f"Level{n}" if n else cfg["scene"]
    dump(os.path.join(ASSETS, "scenes", cfg.get("file", name + ".json")), {"comment": cfg["comment"], "nodes": nodes})
    return c


def parking_canvas(name):
    """The fill indicators, help text and lift buttons of the parking scene's canvas."""
    scene = json.load(open(os.path.join(ASSETS, "scenes", "ParkingTest.json")))
    canvas = next(n for n in scene["nodes"] if n.get("prefab") == "LevelCanvas")
    return json.loads(json.dumps(next(n for n in canvas["children"] if n["name"] == name)))


def stop_nodes(c, tag, idx, pts, bay_path, arrival):
    """The arrival volume beside bay `idx` and three passengers walking to it."""
    p, prev = pts[idx], pts[idx - 1]
    hx, hz = (p[0] - prev[0]), (p[1] - prev[1])
    L = math.hypot(hx, hz)
    rx, rz = hz / L, -hx / L  # to the right of the travel direction
    sx, sz = p[0] + rx * 8, p[1] + rz * 8
    stop = {"name": f"Stop {tag}", "position": world(c, sx, sz), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [3, 3, 4], "center": [0, 1.5, 0]}, {"type": arrival}],
        "children": [{"name": "Door", "position": [0, 0.9, 0]},
                     {"name": "Shelter", "position": [2.0, 1.5, 0], "scale": [0.3, 3, 4],
                      "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.3, 0.5, 0.8, 1]}]}]}
    out = [stop]
    for k in range(3):
        qx, qz = sx + rx * (6 + 2 * k) + hx / L * (k - 1) * 2, sz + rz * (6 + 2 * k) + hz / L * (k - 1) * 2
        walker = {"type": "PassengerWalker", "destination": f"/Stop {tag}/Door", "speed": 1.6, "startDelay": 0.6 * k}
        if bay_path:
            walker["bay"] = bay_path
        out.append({"name": f"Passenger {tag}{k + 1}", "tag": "passengers", "position": world(c, qx, qz, 0.9),
                    "components": [{"type": "MeshRenderer", "shape": "capsule", "color": [0.9, 0.6 - 0.15 * k, 0.3 + 0.2 * k, 1]},
                                   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7},
                                   {"type": "PhysicsBody", "mass": 70, "isKinematic": True}, walker]})
    return out


def bay_marker():
    return {"name": "Marker", "position": [0, 0.05, 0], "scale": [6, 0.04, 14], "components": [
        {"type": "MeshRenderer", "shape": "box", "color": [1, 0.9, 0.2, 0.8], "castShadow": False}]}


def bay_nodes(c, b, idx, pts, canvas_extra, last):
    """Bay `b` of the level; the bays open one after another, each once the one before is served."""
    if not any(n["name"] == "Parking" for n in canvas_extra):
        canvas_extra.append(parking_canvas("Parking"))
    p, prev = pts[idx], pts[idx - 1]
    parking = {"type": "ParkingPositionScript", "parkingImage": "/Canvas/Parking",
               "Buses": [f"/Roster/Vehicle {i}" for i in range(1, 9)]}
    if not last:
        parking["nextBay"] = f"/Bay {b + 1}"
    bay = {"name": f"Bay {b}", "position": world(c, *p), "rotation": [0, round(heading(prev, p), 2), 0],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 14], "center": [0, 2, 0]}, parking],
           "children": [bay_marker()]}
    if b > 1:
        bay["active"] = False
    return [bay] + stop_nodes(c, str(b), idx, pts, f"/Bay {b}", "PassengerEndPosition")


def final_bay_nodes(c, pts, canvas_extra, canvas_over):
    for name in ["Final Parking", "HelpText", "Lift Up", "Lift Down"]:
        canvas_extra.append(parking_canvas(name))
    p, prev = pts[-1], pts[-2]
    bay = {"name": "Final Bay", "position": world(c, *p), "rotation": [0, round(heading(prev, p), 2), 0],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [7, 4, 16], "center": [0, 2, 0]},
                          {"type": "FinalPositionScript", "parkingImage": "/Canvas/Final Parking"}],
           "children": [bay_marker()]}
    lift = {"name": "Lift Handler", "components": [{"type": "LifterHanlderScript",
                                                    "lifter": "/Roster/Vehicle 3/Lift",
                                                    "Lifter1": "/Roster/Vehicle 1/Lift",
                                                    "Lifter2": "/Roster/Vehicle 2/Lift",
                                                    "vehicleLifters": [f"/Roster/Vehicle {i}/Lift"
                                                                       for i in range(1, 9)]}]}
    return [lift, bay] + stop_nodes(c, "Final", len(pts) - 1, pts, None, "PassengerEndPositionFinalPosition")


def level_content(c, cfg, pts):
    """Hurdles beside the road, obstacles on it, narrow passages and the railway crossing."""
    rnd = random.Random(cfg["seed"] * 7 + 1)
    out, k = [], 0
    half = cfg["width"] / 2
    # Where the line itself is hard, the verge stays clear, so the way round is open.
    busy = [c.on_leg(leg, where) for key in ("logs", "boulders", "ledges", "fords", "narrows")
            for (leg, where, *_) in cfg.get(key, [])]
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        L = math.dist(a, b)
        ux, uz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        rx, rz = uz, -ux
        clear = cfg.get("pad", 14) + 2  # m kept free at each gate for the turn
        for j in range(cfg["hurdles"] if L > 2 * clear + 4 else 0):
            t = (clear + (L - 2 * clear) * (j + 1) / (cfg["hurdles"] + 1)) / L
            side = 1 if (j + i) % 2 else -1
            off = side * (half - cfg.get("hurdle_in", 0) + rnd.uniform(1.5, 2.5))
            x, z = a[0] + ux * L * t + rx * off, a[1] + uz * L * t + rz * off
            k += 1
            if any(math.hypot(x - bx, z - bz) < 14 for (bx, bz) in busy):
                continue
            # barrels, which a knock sends flying; a rock here would tip a vehicle that cut the verge
            out.append({"name": f"Barrel {k}", "tag": "hurdle", "position": world(c, x, z, 0.7),
                        "scale": [0.8, 1.2, 0.8], "components": [
                            {"type": "MeshRenderer", "shape": "cylinder", "color": [0.8, 0.35, 0.1, 1]},
                            {"type": "CylinderCollider"}, {"type": "PhysicsBody", "mass": 40}]})
            if not k % 2:
                rnd.randint(0, 359)  # the draw the rock took, so the boulders keep their turn
    def across(leg, where, side, beyond):
        """Centre, length and heading of something lying over one half of the road and `beyond`
        m past its edge."""
        (x, z), (rx, rz) = c.on_leg(leg, where), c.right(leg)
        length = half + beyond
        off = side * (half + beyond - length / 2)
        return x + rx * off, z + rz * off, length, round(heading(pts[leg], pts[leg + 1]), 1)

    for (leg, where, side) in cfg.get("logs", []):
        # cross it, or steer round by the other half
        x, z, length, yaw = across(leg, where, side, 1.5)
        k += 1
        out.append({"name": f"Log {k}", "tag": "hurdle", "position": world(c, x, z, 0.12),
                    "rotation": [0, yaw, 90], "scale": [0.26, length, 0.26], "components": [
                        {"type": "MeshRenderer", "shape": "cylinder", "color": [0.42, 0.28, 0.16, 1]},
                        {"type": "CylinderCollider"}]})
    for (leg, where, off) in cfg.get("boulders", []):
        # on the line, `off` m right of its middle: the way round is the wider side
        (x, z), (rx, rz) = c.on_leg(leg, where), c.right(leg)
        k += 1
        out.append(box(f"Rock {k}", world(c, x + rx * off, z + rz * off, 0.6), [2.0, 1.6, 1.8],
                       [0.45, 0.42, 0.4, 1], rot=[0, rnd.randint(0, 359), 6], tag="hurdle"))
    for (leg, where, side) in cfg.get("ledges", []):
        # a rock step, low enough to climb slowly
        x, z, length, yaw = across(leg, where, side, 1.0)
        k += 1
        out.append(box(f"Ledge {k}", world(c, x, z, 0.1), [length, 0.4, 1.6], [0.5, 0.47, 0.43, 1],
                       rot=[0, yaw, 0], tag="hurdle"))
    for (si, frac, gap) in cfg.get("narrows", []):
        a, b = pts[si], pts[si + 1]
        L = math.dist(a, b)
        ux, uz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        for side in (-1, 1):
            for m in (-3, 0, 3):
                x = a[0] + (b[0] - a[0]) * frac + ux * m + uz * side * (gap / 2 + 1.1)
                z = a[1] + (b[1] - a[1]) * frac + uz * m - ux * side * (gap / 2 + 1.1)
                k += 1
                out.append(box(f"Wall {k}", world(c, x, z, 1.0), [2.2, 3.0, 3.2], [0.5, 0.46, 0.42, 1],
                               rot=[0, round(heading(a, b), 1), 0], tag="hurdle"))
    if "crossing" in cfg:
        out += crossing(c, cfg, pts)
    return out


def crossing(c, cfg, pts):
    si, frac = cfg["crossing"]
    a, b = pts[si], pts[si + 1]
    L = math.dist(a, b)
    ux, uz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
    cx, cz = a[0] + (b[0] - a[0]) * frac, a[1] + (b[1] - a[1]) * frac
    yaw = heading(a, b) + 90  # the track runs across the road
    out = []
    for side in (-0.75, 0.75):
        out.append(box(f"Rail {'L' if side < 0 else 'R'}", world(c, cx + ux * side, cz + uz * side, 0.03),
                       [0.12, 0.06, 30], [0.5, 0.5, 0.55, 1], rot=[0, round(yaw, 1), 0], collider=False))
    sx, sz = cx - ux * 22, cz - uz * 22
    out.append(trigger("Train Cue", world(c, sx, sz, 2.0), [cfg["width"] + 6, 5, 2],
                       [{"type": "MoveTrain", "train": "../Train", "trainSound": "../Train"}],
                       rot=[0, round(heading(a, b), 1), 0]))
    tx, tz = cx + uz * 40, cz - ux * 40  # the train waits down the line, clear of the road
    far = world(c, cx - uz * 40, cz + ux * 40, 1.8)
    near = world(c, tx, tz, 1.8)
    run = [round(f - n, 2) for f, n in zip(far, near)]
    # The train crosses the road in 9 s once cued; its end opens the barriers (an animation event).
    out.append({"name": "Train", "position": near, "rotation": [0, round(yaw, 1), 0],
                "components": [{"type": "AnimatorHandle", "controller": "train_pass", "enabled": False,
                                "keys": [{"time": 0}, {"time": 9, "position": run}],
                                "notify": "../Railway", "finishOperation": "openGates"},
                               {"type": "SoundEmitter", "clip": "train", "enabled": False}],
                "children": [box("Engine", [0, 0, 0], [3, 3.6, 12], [0.7, 0.12, 0.1, 1], collider=False),
                             box("Wagon", [0, 0, -13], [3, 3.2, 12], [0.2, 0.3, 0.55, 1], collider=False)]})
    barriers = {"name": "Railway", "position": world(c, cx, cz), "rotation": [0, round(heading(a, b), 1), 0],
                "components": [{"type": "OpenBarrier", "phatak1": "Barrier 1/Arm Pivot",
                                "phatak2": "Barrier 2/Arm Pivot", "trainSound": "../Train"}], "children": []}
    for k, side in enumerate((-1, 1), 1):
        # The arms lie across the road until the train has passed, then swing up in 2 s.
        barriers["children"].append({
            "name": f"Barrier {k}", "position": [side * (cfg["width"] / 2 + 1.5), 0, -side * 4],
            "children": [box("Post", [0, 0.6, 0], [0.3, 1.2, 0.3], [0.9, 0.9, 0.9, 1], collider=False),
                         {"name": "Arm Pivot", "position": [0, 1.1, 0], "rotation": [0, 0, side * 90],
                          "components": [{"type": "AnimatorHandle", "controller": "barrier_open", "enabled": False,
                                          "keys": [{"time": 0}, {"time": 2, "rotation": [0, 0, -side * 90]}]}],
                          "children": [box("Arm", [0, 2.5, 0], [0.15, 5, 0.15], [0.9, 0.1, 0.1, 1],
                                           collider=False)]}]})
    out.append(barriers)
    return out


def attach_models(node):
    """Names the model each prop is drawn with in the window (docs/MODELS.md); the primitive
    stays as its stand-in, and the headless game never reads models."""
    for child in node.get("nodes", []) + node.get("children", []):
        attach_models(child)
    name = node.get("name", "")
    if name == "PointerArrowParent":
        # Raised toward the chase camera behind it, so its shape reads instead of its edge.
        node["children"] = [{"name": "Arrow", "rotation": [-55, 0, 0], "scale": [0.7, 0.7, 0.7], "components": [
            {"type": "MeshRenderer", "shape": "box", "model": "props.glb", "node": "Arrow", "color": [1, 1, 1, 1],
             "emissive": 0.35, "castShadow": False}]}]
        return
    number = int(name.rsplit(" ", 1)[1]) if name.rsplit(" ", 1)[-1].isdigit() else 0
    model = {"Barrel": "Barrel", "Rock": "Rock" + "ABC"[number % 3], "Wall": "Boulder", "Checkpoint": "Gate",
             "Finish": "FinishArch", "Engine": "TrainEngine", "Wagon": "TrainWagon", "Post": "BarrierPost",
             "Arm": "BarrierArm", "Shelter": "Shelter"}.get(name.split(" ")[0])
    if name.startswith("Passenger "):
        model = "Passenger" + "123"[(int(name[-1]) - 1) % 3]
    if name.startswith("Edge ") and "scale" in node:
        model = "CliffWallX" if node["scale"][0] > node["scale"][2] else "CliffWallZ"
    for comp in node.get("components", []):
        if comp["type"] == "MeshRenderer" and model:
            comp.update({"model": "props.glb", "node": model, "color": [1, 1, 1, 1]})
            if model == "Gate":
                comp["emissive"] = 0.3  # the one gate shown is the next, and it glows


def dump(path, data):
    attach_models(data)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- the courses
# route: start, then checkpoints in order, then the finish (or the final bay). Node-local metres.
# grade: steepest road, degrees. width: road, m. hurdles: per leg. narrows: (leg, where, gap m).
# pits: (x, z, radius, floor m): floor above 1 is a water basin, else a chasm.
# ground: the surfaces of road, verge and wild ground; snowline: m above which the wild is snow;
# snow_road: m above which the road is snow too, save on its crests.
# fords: (leg, where, depth m): shallow water across a flat stretch of road.
# beside: (leg, where, side, radius, floor): a pit right at the road's edge (side +1: right).
# crests: (leg, where, height m, grade °, top m): a hill on the line, climbed and descended at `grade`.
# bypasses: (leg, from, to, bow m): a slower, safer lane off leg `leg` that meets it again.
# cambers: (leg, from, to, degrees): the road leans across, right side down (negative: left).
# logs, ledges: (leg, where, side): across one half of the road. boulders: (leg, where, offset m).
# patches: (leg, from, to, surface): a stretch of other ground on the road.

LEVELS = {
    2: dict(seed=21, size=300, hills=9, grade=8, width=14, hurdles=1,
            ground=("dirt", "grass", "grass"),
            route=[(0, -125), (8, -85), (30, -45), (22, -5), (-12, 35), (-4, 75), (18, 112)],
            pits=[(-40, -30, 16, 2.0)], beside=[(4, 0.55, -1, 11, 2.0)],
            crests=[(1, 0.5, 2.5, 12, 8)], logs=[(2, 0.5, 1)],
            title="Level 2: Meadow run",
            text="A dirt track over the meadows: a log across the way, a pond right by the road.",
            comment="Level 2: gentle meadows, a low hill, a log across half the track, a pond beside the road."),
    3: dict(seed=33, size=320, hills=11, grade=9, width=13, hurdles=1, bays=[3],
            ground=("road", "grass", "grass"),
            route=[(-100, -130), (-80, -90), (-50, -55), (-10, -40), (30, -10), (40, 40), (10, 80), (30, 125)],
            pits=[(-20, -80, 15, 2.0)],
            crests=[(4, 0.5, 4, 18, 6)], bypasses=[(4, 0.16, 0.84, -20)],
            boulders=[(1, 0.5, 4.0)], cambers=[(5, 0.3, 0.7, 8)], patches=[(6, 0.35, 0.65, "gravel")],
            title="Level 3: Village stop",
            text="Tarmac through the village: stop in the yellow bay for the passengers. Over the hill or round it?",
            comment="Level 3: a passenger stop; the road over the hill or the lane round it."),
    4: dict(seed=47, size=340, hills=13, grade=10, width=12, hurdles=2,
            ground=("sand", "gravel", "rock"),
            route=[(60, -140), (40, -100), (0, -80), (-40, -50), (-50, -5), (-20, 35), (30, 55), (50, 100), (20, 140)],
            pits=[(0, -30, 14, 0.0), (10, 100, 16, 2.0)], beside=[(3, 0.5, -1, 10, 0.0)],
            crests=[(2, 0.5, 4, 20, 6), (6, 0.5, 5, 22, 4)], bypasses=[(6, 0.14, 0.86, 22)],
            ledges=[(4, 0.5, -1)], cambers=[(5, 0.3, 0.7, 10)],
            title="Level 4: Quarry road",
            text="Soft sand in the quarry: rocks on the track, the edge right beside it.",
            comment="Level 4: a chasm at the road's edge, a ledge, a steep crest or the way round it."),
    5: dict(seed=59, size=360, hills=14, grade=11, width=12, hurdles=2, crossing=(3, 0.5), fords=[(2, 0.34, 0.35)],
            ground=("dirt", "grass", "grass"),
            route=[(-130, -140), (-100, -100), (-60, -90), (-30, -55), (-20, 5), (20, 40), (70, 50), (100, 95), (80, 140)],
            pits=[(30, -40, 18, 2.0)], beside=[(4, 0.5, 1, 12, 2.0)],
            crests=[(5, 0.5, 5, 22, 5)], cambers=[(4, 0.3, 0.7, 12)], bypasses=[(4, 0.18, 0.82, -18)],
            logs=[(6, 0.4, -1), (6, 0.62, 1)],
            title="Level 5: Railway crossing",
            text="Dirt and a ford: wait for the train at the crossing; the short way leans toward the lake.",
            comment="Level 5: the railway crossing with its train; a lake at the road's edge, the lane round it."),
    6: dict(seed=61, size=380, hills=15, grade=12, width=11, hurdles=2, bays=[2, 6], fords=[(7, 0.67, 0.35)],
            ground=("mud", "mud", "grass"),
            route=[(0, -160), (-10, -120), (-40, -85), (-80, -60), (-90, -10), (-60, 30), (-20, 55), (30, 80), (60, 125), (40, 160)],
            pits=[(-20, -20, 16, 0.0)], narrows=[(4, 0.5, 8)],
            crests=[(8, 0.5, 2, 10, 8)], bypasses=[(8, 0.18, 0.82, 18)],
            title="Level 6: Two stops in the mud",
            text="Deep mud all the way: pick up passengers at both bays and squeeze through the rocks.",
            comment="Level 6: mud, two passenger stops, a first narrow passage, a muddy hump or the way round."),
    7: dict(seed=73, size=380, hills=16, grade=13, width=11, hurdles=2, changers=[(4, 0.25)],
            ground=("dirt", "dirt", "grass"),
            route=[(-120, -160), (-90, -120), (-50, -100), (-10, -70), (10, -20), (-30, 10), (-80, 30), (-110, 75),
                   (-60, 100), (0, 120), (60, 150)],
            pits=[(40, -80, 18, 2.0), (-40, 60, 14, 0.0)], narrows=[(9, 0.5, 8.5)], beside=[(8, 0.5, 1, 10, 0.0)],
            crests=[(2, 0.5, 5, 24, 5)], cambers=[(7, 0.3, 0.7, 14)], bypasses=[(8, 0.16, 0.84, -20)],
            logs=[(5, 0.5, 1)], boulders=[(6, 0.5, 3.5)],
            title="Level 7: Switchback",
            text="Dry dirt that doubles back on itself: watch the arrow, and the cliff on the short way.",
            comment="Level 7: the route turns back; a steep crest, a leaning bend, a cliff-edge short cut."),
    8: dict(seed=89, size=400, hills=17, grade=14, width=10, hurdles=2, final_bay=True, bays=[4],
            ground=("road", "gravel", "dirt"),
            route=[(100, -170), (80, -130), (40, -110), (0, -80), (-30, -40), (-40, 10), (-10, 50), (40, 70),
                   (80, 105), (60, 140), (40, 150)],
            pits=[(60, -60, 20, 2.0)], narrows=[(6, 0.5, 7.5)],
            crests=[(2, 0.5, 5, 24, 5), (5, 0.5, 6, 26, 4)], bypasses=[(5, 0.16, 0.84, 20)],
            ledges=[(1, 0.5, 1)], logs=[(7, 0.5, -1)], patches=[(3, 0.3, 0.7, "gravel")],
            title="Level 8: Depot",
            text="Tarmac and gravel to the depot: collect the passengers, lower the lift and park in the bay.",
            comment="Level 8: a passenger stop, two steep crests, then the final bay with the lift lowered."),
    9: dict(seed=97, size=420, hills=19, grade=15, width=10, hurdles=3, changers=[(5, 0.3)], crossing=(8, 0.5),
            ground=("gravel", "rock", "grass"), snowline=24, snow_road=20,
            route=[(-150, -170), (-120, -130), (-70, -120), (-20, -100), (10, -60), (40, -10), (0, 30), (-50, 40),
                   (-100, 70), (-90, 120), (-40, 150), (20, 130), (80, 160)],
            pits=[(-60, -60, 18, 0.0), (60, 60, 20, 2.0)], narrows=[(3, 0.5, 7), (10, 0.5, 7)],
            beside=[(7, 0.5, -1, 10, 0.0)],
            crests=[(1, 0.5, 4, 21, 5), (6, 0.5, 5, 23, 5), (9, 0.5, 5, 23, 4)], bypasses=[(9, 0.15, 0.85, 22)],
            cambers=[(4, 0.3, 0.7, 15)], boulders=[(2, 0.5, 3.2), (11, 0.5, -3.2)], logs=[(0, 0.5, 1)],
            title="Level 9: High pass",
            text="Gravel climbs into the snow: steep crests, a snowy road up high, a railway line, a road that turns back.",
            comment="Level 9: steep crests and hairpins with a direction changer, a second railway crossing."),
    10: dict(seed=103, size=460, hills=21, grade=16, width=9, hurdles=3, changers=[(6, 0.3)], bays=[9],
             ground=("rock", "gravel", "rock"), snowline=26,
             route=[(0, -190), (20, -150), (60, -120), (100, -80), (90, -30), (50, 0), (0, -10), (-50, -30),
                    (-100, -10), (-120, 40), (-90, 90), (-40, 110), (10, 140), (60, 160), (110, 190)],
             pits=[(60, -60, 18, 0.0), (-60, 30, 18, 2.0), (40, 80, 14, 0.0)],
             narrows=[(4, 0.5, 6.5), (8, 0.5, 6.5), (12, 0.5, 6.5)], beside=[(3, 0.5, 1, 10, 0.0)],
             crests=[(2, 0.5, 5, 23, 5), (5, 0.5, 4, 22, 5), (10, 0.5, 6, 26, 4)], bypasses=[(10, 0.15, 0.85, -22)],
             cambers=[(7, 0.3, 0.7, 16)], boulders=[(1, 0.5, -3.0), (11, 0.5, 3.0)], ledges=[(13, 0.5, 1)],
             title="Level 10: Summit",
             text="Bare rock to the summit: the steepest crests, narrow gaps, cliffs and a last passenger stop.",
             comment="Level 10: the hardest course."),
}

FREE = [
    dict(scene="FreeMode", terrain="Terrain_FreeMode", seed=5, size=500, hills=18, grade=12, width=12, hurdles=4,
         ground=("dirt", "grass", "grass"),
         route=[(0, -200), (0, -120), (-80, -40), (-60, 60), (40, 100), (120, 20), (60, -100)],
         pits=[(100, 150, 30, 2.0), (-150, -130, 25, 0.0)],
         title="Free drive", text="No gates, no clock to beat: explore the hills.",
         comment="Free mode: an open drive over wide hills with a trail, a lake and a chasm."),
    dict(scene="demo_level", terrain="Terrain_demo", seed=8, size=300, hills=10, grade=9, width=14, hurdles=2,
         ground=("dirt", "grass", "grass"),
         route=[(0, -120), (0, -40), (50, 30), (-30, 90)],
         pits=[(-60, -20, 18, 2.0)],
         title="Demo drive", text="Try the controls on an open trail.",
         comment="Demo: a short open drive to try the vehicles."),
]


# ---------------------------------------------------------------- the docs' course table

def course_table():
    """The course table of docs/LEVELS.md, read from the tables above and the content they build."""
    named = lambda surface: {"road": "tarmac", "shallowWater": "shallow water"}.get(surface, surface)
    some = lambda k, one, many: "" if not k else f"a {one}" if k == 1 else f"{k} {many}"
    lines = ["| level | theme | road: surface, width, grade | on the line | beside it | the fast or the safe line |",
             "|---|---|---|---|---|---|"]
    for n, cfg in LEVELS.items():
        c = Course(cfg)
        content = level_content(c, cfg, c.points)
        count = lambda word: sum(1 for node in content if node["name"].startswith(word + " "))
        road, verge, wild = (named(g) for g in cfg["ground"])
        theme = cfg["title"].split(": ", 1)[1] + f": {road}, {verge} verge, {wild}"
        if "snowline" in cfg:
            theme += f", snow above {cfg['snowline']} m" + (
                f" (on the road above {cfg['snow_road']} m)" if "snow_road" in cfg else "")
        crests = [f"{g}°" for (_, _, _, g, _) in cfg.get("crests", [])]
        grade = f"{cfg['grade']}°" + (f", {some(len(crests), 'crest', 'crests')} of {', '.join(crests)}" if crests else "")
        on = [some(count("Log"), "log", "logs"), some(count("Rock"), "boulder", "boulders"),
              some(count("Ledge"), "ledge", "ledges")]
        on += [f"a lean of {d}°" for (*_, d) in cfg.get("cambers", [])]
        on += [f"a passage {gap} m wide" for (*_, gap) in cfg.get("narrows", [])]
        on += [f"a ford {depth} m deep" for (*_, depth) in cfg.get("fords", [])]
        on += [f"{named(surface)} over {int((b - a) * 100)} % of leg {leg + 1}"
               for (leg, a, b, surface) in cfg.get("patches", [])]
        on += ["the railway crossing"] * ("crossing" in cfg)
        on.append(some(len(cfg.get("bays", [])), "passenger stop", "passenger stops"))
        on.append(some(len(cfg.get("changers", [])), "direction changer", "direction changers"))
        on += ["the final bay, lift lowered"] * cfg.get("final_bay", False)
        beside = [some(count("Barrel"), "barrel", "barrels")]
        beside += [("water" if floor > 1 else "a chasm") + f" at the edge of leg {leg + 1}"
                   for (leg, _, _, _, floor) in cfg.get("beside", [])]
        split = "; ".join(f"leg {leg + 1}: straight on, or a lane {abs(bow)} m out to the "
                          f"{'right' if bow > 0 else 'left'}" for (leg, _, _, bow) in cfg.get("bypasses", []))
        lines.append(f"| {n} | {theme} | {road}, {cfg['width']} m, {grade} | {', '.join(filter(None, on)) or '–'} | "
                     f"{', '.join(filter(None, beside))} | {split or '–'} |")
    return "\n".join(lines)

def main():
    write_roster()
    patch_level1()
    for n, cfg in LEVELS.items():
        level_scene(n, cfg)
    for cfg in FREE:
        level_scene(0, cfg)


if __name__ == "__main__":
    if sys.argv[1:] == ["--table"]:
        print(course_table())
    else:
        main()
