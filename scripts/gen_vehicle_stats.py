#!/usr/bin/env python3
"""Writes assets/prefabs/VehicleStats.json, the figures the garage's stat bars show, from the
proving ground on real physics (offroad-vehicle-stats --json). The file keeps the physics version
and a fingerprint of the eight garage prefabs it was measured on; the test
VehicleStatsFile.MeasuredOnTheShippedVehicles fails when either has moved on. Run from the
repository root after building:

    python3 scripts/gen_vehicle_stats.py [BUILD_DIR]
"""
import json
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PREFABS = os.path.join(ROOT, "assets", "prefabs")
GARAGE = ["Vehicle1_Jeep", "Vehicle2_CargoTruck", "Vehicle3_SixWheeler", "Vehicle4_RaidTruck",
          "Vehicle5_SUV", "Vehicle6_ArmyTruck", "Vehicle7_Army6x6", "Vehicle8_OffroadJeep"]
# The tool's key for each figure the garage shows.
FIGURES = {"topSpeedKmh": "top_kmh", "zeroTo50S": "t0_50_s", "climbDeg": "climb_deg",
           "stop50M": "stop50_m", "tiltG": "tilt_g"}


def fingerprint():
    """FNV-1a, 64 bit, over the prefab files' bytes in garage order (as the test computes it)."""
    h = 0xcbf29ce484222325
    for name in GARAGE:
        with open(os.path.join(PREFABS, name + ".json"), "rb") as f:
            for byte in f.read():
                h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def physics_version():
    with open(os.path.join(ROOT, "src", "replay", "PhysicsVersion.h")) as f:
        return int(re.search(r"kPhysicsVersion = (\d+)", f.read()).group(1))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    tool = os.path.join(build, "src", "app", "offroad-vehicle-stats")
    out = subprocess.run([tool, "--json", "--assets", os.path.join(ROOT, "assets")], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    rows = json.loads(out)
    if len(rows) != len(GARAGE):
        sys.exit(f"gen_vehicle_stats: expected {len(GARAGE)} vehicles from {tool}, got {len(rows)}")
    vehicles = []
    for row in rows:
        entry = {"name": row["name"]}
        for field, key in FIGURES.items():
            if row.get(key) is None:
                sys.exit(f"gen_vehicle_stats: {row['name']}: {key} was not measured")
            entry[field] = row[key]
        vehicles.append(entry)
    path = os.path.join(PREFABS, "VehicleStats.json")
    with open(path, "w") as f:
        f.write('{\n "name": "Vehicle Stats",\n "components": [\n  {\n   "type": "VehicleStatTable",\n')
        f.write(f'   "physicsVersion": {physics_version()},\n   "prefabHash": "{fingerprint()}",\n   "vehicles": [\n')
        f.write(",\n".join("    " + json.dumps(v) for v in vehicles))
        f.write("\n   ]\n  }\n ]\n}\n")
    print(f"gen_vehicle_stats: wrote {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
