"""Low-poly meshes and a glTF 2.0 binary (.glb) writer, in plain Python.

Meshes are built in the game's frame (x right, y up, z forward, left-handed) with faces wound
so that cross(b - a, c - a) points out. The writer turns them into glTF's right-handed frame
(x mirrored, winding reversed); the game's loader turns them back.
"""

import json
import math
import struct


class Material:
    def __init__(self, name, color, roughness=0.8, metallic=0.0):
        self.name, self.color, self.roughness, self.metallic = name, color, roughness, metallic


def _sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def _add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def _mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def _dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def _cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(v):
    n = math.sqrt(_dot(v, v))
    return _mul(v, 1.0 / n) if n > 1e-12 else (0.0, 1.0, 0.0)


class Mesh:
    """Flat-shaded polygons grouped by material."""

    def __init__(self):
        self.parts = {}  # material -> (positions, normals, indices)

    def polygon(self, material, points, outward_hint=None):
        """A planar convex polygon; wound outward, or away from `outward_hint` (a point inside)."""
        normal = _unit(_cross(_sub(points[1], points[0]), _sub(points[2], points[0])))
        if outward_hint is not None:
            centre = _mul(sum_points(points), 1.0 / len(points))
            if _dot(normal, _sub(centre, outward_hint)) < 0:
                points = list(reversed(points))
                normal = _mul(normal, -1.0)
        pos, nor, idx = self.parts.setdefault(material, ([], [], []))
        base = len(pos)
        for p in points:
            pos.append(p)
            nor.append(normal)
        for i in range(1, len(points) - 1):
            idx.extend((base, base + i, base + i + 1))

    def solid(self, material, faces, inside):
        for f in faces:
            self.polygon(material, f, inside)

    def merge(self, other):
        for m, (pos, nor, idx) in other.parts.items():
            p, n, i = self.parts.setdefault(m, ([], [], []))
            base = len(p)
            p.extend(pos)
            n.extend(nor)
            i.extend(k + base for k in idx)

    def transformed(self, fn_point, fn_normal):
        out = Mesh()
        for m, (pos, nor, idx) in self.parts.items():
            out.parts[m] = ([fn_point(p) for p in pos], [_unit(fn_normal(n)) for n in nor], list(idx))
        return out

    def triangles(self):
        return sum(len(i) // 3 for _, _, i in self.parts.values())


def sum_points(points):
    s = (0.0, 0.0, 0.0)
    for p in points:
        s = _add(s, p)
    return s


# --- shapes ------------------------------------------------------------------------------

def hexahedron(mesh, material, corners):
    """Eight corners: bottom four then top four, each ring in the same order round."""
    b, t = corners[:4], corners[4:]
    inside = _mul(sum_points(corners), 1.0 / 8)
    faces = [b, t] + [[b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]] for i in range(4)]
    mesh.solid(material, faces, inside)


def box(mesh, material, centre, size, bevel=0.0):
    """A box with its edges chamfered by `bevel` metres."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    b = min(bevel, hx * 0.9, hy * 0.9, hz * 0.9)
    if b <= 0:
        hexahedron(mesh, material, [(cx + sx * hx, cy + sy * hy, cz + sz * hz)
                                    for sy in (-1, 1) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))])
        return
    def v(sx, sy, sz, axis):
        # The corner's point on the face that is normal to `axis`.
        x = hx if axis == 0 else hx - b
        y = hy if axis == 1 else hy - b
        z = hz if axis == 2 else hz - b
        return (cx + sx * x, cy + sy * y, cz + sz * z)
    inside = centre
    signs = (-1, 1)
    faces = []
    for axis in range(3):
        for s in signs:
            ring = []
            for a, c in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                sgn = [a, c]
                sgn.insert(axis, s)
                ring.append(v(sgn[0], sgn[1], sgn[2], axis))
            faces.append(ring)
    # Edge bevels: along each axis, between the two faces that meet there.
    for axis in range(3):
        o1, o2 = [a for a in range(3) if a != axis]
        for s1 in signs:
            for s2 in signs:
                quad = []
                for s in signs:
                    sg = [0, 0, 0]
                    sg[axis], sg[o1], sg[o2] = s, s1, s2
                    quad.append((v(*sg, o1), v(*sg, o2)))
                faces.append([quad[0][0], quad[1][0], quad[1][1], quad[0][1]])
    for sx in signs:
        for sy in signs:
            for sz in signs:
                faces.append([v(sx, sy, sz, 0), v(sx, sy, sz, 1), v(sx, sy, sz, 2)])
    mesh.solid(material, faces, inside)


def _axis_frame(axis):
    if axis == "x": return (1, 0, 0), (0, 1, 0), (0, 0, 1)
    if axis == "y": return (0, 1, 0), (0, 0, 1), (1, 0, 0)
    return (0, 0, 1), (1, 0, 0), (0, 1, 0)


def cylinder(mesh, material, centre, axis, radius, length, segments=10, radius2=None, phase=0.5):
    """A prism round `axis` ("x", "y", "z"); `radius2` tapers the far end."""
    a, u, w = _axis_frame(axis)
    r2 = radius if radius2 is None else radius2
    ring0, ring1 = [], []
    for i in range(segments):
        t = 2 * math.pi * (i + phase) / segments
        d = _add(_mul(u, math.cos(t)), _mul(w, math.sin(t)))
        ring0.append(_add(_add(centre, _mul(a, -length / 2)), _mul(d, radius)))
        ring1.append(_add(_add(centre, _mul(a, length / 2)), _mul(d, r2)))
    faces = [ring0, ring1] + [[ring0[i], ring0[(i + 1) % segments], ring1[(i + 1) % segments], ring1[i]]
                              for i in range(segments)]
    mesh.solid(material, faces, centre)


def arc_band(mesh, material, centre, axis, radius, thickness, width, a0, a1, steps):
    """A curved strip round `axis` from angle a0 to a1 (degrees, 0 = the frame's u axis)."""
    a, u, w = _axis_frame(axis)
    for i in range(steps):
        t0 = math.radians(a0 + (a1 - a0) * i / steps)
        t1 = math.radians(a0 + (a1 - a0) * (i + 1) / steps)
        corners = []
        for side in (-width / 2, width / 2):
            for t, r in ((t0, radius), (t1, radius), (t1, radius + thickness), (t0, radius + thickness)):
                d = _add(_mul(u, math.cos(t)), _mul(w, math.sin(t)))
                corners.append(_add(_add(centre, _mul(a, side)), _mul(d, r)))
        hexahedron(mesh, material, corners)


def pane(mesh, material, quad, inside, inset=0.1, out=0.02):
    """A thin plate on a face (four corners) of a solid round `inside`: windows, grilles."""
    c = _mul(sum_points(quad), 0.25)
    n = _unit(_cross(_sub(quad[1], quad[0]), _sub(quad[2], quad[0])))
    if _dot(n, _sub(c, inside)) < 0:
        n = _mul(n, -1.0)
    inner = [_add(p, _mul(_sub(c, p), inset)) for p in quad]
    base = [_add(p, _mul(n, 0.002)) for p in inner]
    top = [_add(p, _mul(n, out)) for p in inner]
    hexahedron(mesh, material, base + top)


def rock(mesh, material, centre, size, seed):
    """A lumpy stone filling about `size`: three jittered rings closed at top and bottom."""
    import random
    rnd = random.Random(seed)
    n = 7
    rings = []
    for level, (y, r) in enumerate(((-0.5, 0.42), (-0.1, 0.5), (0.3, 0.36))):
        ring = []
        for i in range(n):
            t = 2 * math.pi * (i + rnd.uniform(-0.2, 0.2) + 0.3 * level) / n
            k = r * rnd.uniform(0.8, 1.1)
            ring.append((centre[0] + math.cos(t) * k * size[0], centre[1] + (y + rnd.uniform(-0.05, 0.05)) * size[1],
                         centre[2] + math.sin(t) * k * size[2]))
        rings.append(ring)
    top = (centre[0] + rnd.uniform(-0.1, 0.1) * size[0], centre[1] + 0.5 * size[1], centre[2])
    bottom = (centre[0], centre[1] - 0.5 * size[1], centre[2])
    for a, b in zip(rings, rings[1:]):
        for i in range(n):
            j = (i + 1) % n
            mesh.polygon(material, [a[i], a[j], b[j]], centre)
            mesh.polygon(material, [a[i], b[j], b[i]], centre)
    for i in range(n):
        j = (i + 1) % n
        mesh.polygon(material, [rings[-1][i], rings[-1][j], top], centre)
        mesh.polygon(material, [rings[0][i], rings[0][j], bottom], centre)


def outlined(mesh, fill, line, build, width):
    """`build(mesh, material)` drawn in `fill`, with a dark shell `width` m wider seen from
    inside, so the shape carries an outline from any side."""
    build(mesh, fill)
    shell = Mesh()
    build(shell, line)
    pos, nor, idx = shell.parts[line]
    centre = _mul(sum_points(pos), 1.0 / len(pos))
    lo = [min(p[k] for p in pos) for k in range(3)]
    hi = [max(p[k] for p in pos) for k in range(3)]
    grow = [1 + 2 * width / max(hi[k] - lo[k], 1e-3) for k in range(3)]
    pos = [tuple(centre[k] + (p[k] - centre[k]) * grow[k] for k in range(3)) for p in pos]
    nor = [_mul(n, -1.0) for n in nor]
    idx = [idx[i + d] for i in range(0, len(idx), 3) for d in (0, 2, 1)]
    p, n, i = mesh.parts.setdefault(line, ([], [], []))
    base = len(p)
    p.extend(pos)
    n.extend(nor)
    i.extend(k + base for k in idx)


# --- writer ------------------------------------------------------------------------------

def _pad(data, byte=b"\x00"):
    return data + byte * ((4 - len(data) % 4) % 4)


def write_glb(path, nodes):
    """`nodes`: list of (name, Mesh, translation, scale) — the glTF node's placement (viewers only)."""
    materials, material_index = [], {}
    buffer = bytearray()
    views, accessors, meshes, gltf_nodes = [], [], [], []

    def add_view(data, target):
        offset = len(buffer)
        buffer.extend(_pad(data))
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        return len(views) - 1

    for name, mesh, translation, scale in nodes:
        prims = []
        for mat, (pos, nor, idx) in mesh.parts.items():
            if mat not in material_index:
                material_index[mat] = len(materials)
                materials.append({"name": mat.name, "pbrMetallicRoughness": {
                    "baseColorFactor": [*mat.color, 1.0], "roughnessFactor": mat.roughness,
                    "metallicFactor": mat.metallic}})
            gpos = [(-p[0], p[1], p[2]) for p in pos]
            gnor = [(-n[0], n[1], n[2]) for n in nor]
            gidx = []
            for i in range(0, len(idx), 3):
                gidx.extend((idx[i], idx[i + 2], idx[i + 1]))
            pv = add_view(struct.pack("<%df" % (3 * len(gpos)), *[c for p in gpos for c in p]), 34962)
            nv = add_view(struct.pack("<%df" % (3 * len(gnor)), *[c for n in gnor for c in n]), 34962)
            wide = len(gpos) > 65535
            iv = add_view(struct.pack("<%d%s" % (len(gidx), "I" if wide else "H"), *gidx), 34963)
            lo = [min(p[k] for p in gpos) for k in range(3)]
            hi = [max(p[k] for p in gpos) for k in range(3)]
            accessors.append({"bufferView": pv, "componentType": 5126, "count": len(gpos), "type": "VEC3",
                              "min": lo, "max": hi})
            accessors.append({"bufferView": nv, "componentType": 5126, "count": len(gnor), "type": "VEC3"})
            accessors.append({"bufferView": iv, "componentType": 5125 if wide else 5123, "count": len(gidx),
                              "type": "SCALAR"})
            n = len(accessors)
            prims.append({"attributes": {"POSITION": n - 3, "NORMAL": n - 2}, "indices": n - 1,
                          "material": material_index[mat]})
        meshes.append({"name": name, "primitives": prims})
        node = {"name": name, "mesh": len(meshes) - 1}
        if translation != (0, 0, 0):
            node["translation"] = [-translation[0], translation[1], translation[2]]
        if scale != (1, 1, 1):
            node["scale"] = list(scale)
        gltf_nodes.append(node)

    doc = {"asset": {"version": "2.0", "generator": "offroad scripts/gen_models.py"},
           "scene": 0, "scenes": [{"nodes": list(range(len(gltf_nodes)))}],
           "nodes": gltf_nodes, "meshes": meshes, "materials": materials,
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(buffer)}]}
    js = _pad(json.dumps(doc, separators=(",", ":")).encode(), b" ")
    bin_chunk = _pad(bytes(buffer))
    total = 12 + 8 + len(js) + 8 + len(bin_chunk)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(js), b"JSON") + js)
        f.write(struct.pack("<I4s", len(bin_chunk), b"BIN\x00") + bin_chunk)
    return total
