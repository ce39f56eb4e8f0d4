#!/usr/bin/env python3
"""The measured difficulty curve: drives every level with every garage vehicle headless at several
autopilot skills and seeds, and prints each level's finish rate and mean time per skill.

    scripts/difficulty.py [--build DIR] [--skills 1,0.6,0.3] [--seeds N] [--jobs N] [--write]

--write puts the table into docs/LEVELS.md (when more than one skill was driven) and the par
times, from the full-skill runs of the fastest and the slowest vehicle, into
assets/prefabs/ParTimes.json and docs/LEVELS.md.
A skill of 1 draws no random numbers, so it is driven once per vehicle, whatever --seeds says.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = range(1, 11)
VEHICLES = range(1, 9)
SECONDS = 400           # real seconds of play a run may take before it counts as not finished
MAX_JOBS = 6            # the machine is shared
FAIL_SCRIPT = "at 0 wait /Canvas/Fail Dialog\nat 0.05 text /Canvas/Fail Dialog/Reason\n"
DOC = os.path.join(ROOT, "docs", "LEVELS.md")
PAR_FILE = os.path.join(ROOT, "assets", "prefabs", "ParTimes.json")
MARKS = {"difficulty": ("<!-- difficulty table: scripts/difficulty.py --write -->", "<!-- end of the difficulty table -->"),
         "par": ("<!-- par times: scripts/difficulty.py --write -->", "<!-- end of the par times -->")}


def drive(sim, work, level, vehicle, skill, seed):
    """One run: ("finish", seconds of the run's clock) or ("fail", reason) or ("timeout", "")."""
    name = f"L{level}-V{vehicle}-S{skill}-{seed}"
    script = os.path.join(work, "fail.txt")
    out = subprocess.run([sim, "--scene", f"Level{level}", "--autopilot-skill", str(skill), "--seed", str(seed),
                          "--seconds", str(SECONDS), "--data-dir", os.path.join(work, name), "--script", script,
                          "--set", f"SelectedBus={vehicle}", "--set", f"CurrentLevel={level}",
                          "--set", "totalLevels=10"], capture_output=True, text=True).stdout
    best = re.search(rf"store BestTimeLevel{level}Bus{vehicle}=(\d+)", out)
    if best and "dialog shown /Canvas/Complete Dialog" in out:
        return "finish", int(best.group(1)) / 1000
    reason = re.search(r'text /Canvas/Fail Dialog/Reason "(.*)"', out)
    if "dialog shown /Canvas/Fail Dialog" in out:
        return "fail", reason.group(1) if reason else ""
    return "timeout", ""


def measure(sim, skills, seeds, jobs):
    runs = [(l, v, s, seed) for s in skills for l in LEVELS for v in VEHICLES
            for seed in (range(1, 2) if s >= 1 else range(1, seeds + 1))]
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "fail.txt"), "w") as f:
            f.write(FAIL_SCRIPT)
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            results = pool.map(lambda r: drive(sim, work, *r), runs)
            return dict(zip(runs, results))


def table(results, skills):
    head = "| level | " + " | ".join(f"skill {s:g}: finished | mean s" for s in skills) + " |"
    lines = [head, "|---|" + "---|---|" * len(skills)]
    for l in LEVELS:
        cells = []
        for s in skills:
            mine = [r for k, r in results.items() if k[0] == l and k[2] == s]
            times = [t for kind, t in mine if kind == "finish"]
            cells += [f"{len(times)} of {len(mine)}", f"{sum(times) / len(times):.1f}" if times else "-"]
        lines.append(f"| {l} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def ending(kind, what):
    """How a run that did not finish ended, in a few words."""
    if kind == "timeout":
        return "stuck"
    return re.sub(r"^(The vehicle |Wrecked: )", "", what) or "failed"


def causes(results, skills):
    """Per level and skill, how the runs that did not finish ended: "rolled over 3, stuck 1"."""
    lower = [s for s in skills if s < 1]
    lines = ["| level | " + " | ".join(f"skill {s:g}: not finished" for s in lower) + " |",
             "|---|" + "---|" * len(lower)]
    for l in LEVELS:
        cells = []
        for s in lower:
            counts = {}
            for k, (kind, what) in results.items():
                if k[0] == l and k[2] == s and kind != "finish":
                    counts[ending(kind, what)] = counts.get(ending(kind, what), 0) + 1
            cells.append(", ".join(f"{e} {n}" for e, n in sorted(counts.items(), key=lambda c: -c[1])) or "-")
        lines.append(f"| {l} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def failures(results):
    lines = []
    for (l, v, s, seed), (kind, what) in sorted(results.items()):
        if kind != "finish":
            lines.append(f"Level{l} vehicle {v} skill {s:g} seed {seed}: {kind} {what}".rstrip())
    return lines


def par_times(results):
    """Per level: gold is the fastest vehicle's full-skill time, silver the slowest's, bronze a
    quarter more than that; whole seconds, rounded up, so the autopilot itself earns gold. A
    vehicle whose full-skill run did not finish is left out, and said so."""
    levels = []
    for l in LEVELS:
        times = [t for (lv, _, s, _), (kind, t) in results.items() if lv == l and s >= 1 and kind == "finish"]
        if not times:
            sys.exit(f"difficulty: Level{l}: no full-skill run finished, so it has no par times")
        if len(times) != len(VEHICLES):
            print(f"difficulty: Level{l}: {len(VEHICLES) - len(times)} full-skill runs did not finish; "
                  "its par times come from the others", file=sys.stderr)
        gold, silver = math.ceil(min(times)), math.ceil(max(times))
        levels.append({"level": l, "gold": gold, "silver": max(silver, gold + 1),
                       "bronze": max(math.ceil(max(times) * 1.25), gold + 2)})
    return levels


def write_par(levels):
    rows = ",\n".join("    " + json.dumps(p) for p in levels)
    with open(PAR_FILE, "w") as f:
        f.write('{\n "name": "Par Times",\n "components": [\n  {\n   "type": "ParTimes",\n   "levels": [\n'
                + rows + "\n   ]\n  }\n ]\n}\n")


def write_doc(block, text):
    begin, end_mark = MARKS[block]
    doc = open(DOC).read()
    start, end = doc.find(begin), doc.find(end_mark)
    if start < 0 or end < start:
        sys.exit(f"difficulty: {DOC}: no {block} markers to write between")
    with open(DOC, "w") as f:
        f.write(doc[:start + len(begin)] + "\n" + text + "\n" + doc[end:])


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default="build")
    p.add_argument("--skills", default="1,0.6,0.3")
    p.add_argument("--seeds", type=int, default=4)
    p.add_argument("--jobs", type=int, default=MAX_JOBS)
    p.add_argument("--write", action="store_true")
    a = p.parse_args()
    sim = os.path.join(a.build, "src", "app", "offroad-sim")
    if not os.access(sim, os.X_OK):
        sys.exit(f"difficulty: no runner at {sim} (build first)")
    try:
        skills = [float(s) for s in a.skills.split(",")]
    except ValueError:
        sys.exit(f"difficulty: --skills: expected numbers from 0 to 1 separated by commas, got \"{a.skills}\"")
    if not skills or any(not 0 <= s <= 1 for s in skills) or a.seeds < 1:
        sys.exit("difficulty: --skills need numbers from 0 to 1, --seeds at least 1")
    results = measure(sim, skills, a.seeds, max(1, min(a.jobs, MAX_JOBS)))
    text = table(results, skills)
    if any(s < 1 for s in skills):
        text += ("\n\nHow the runs that did not finish ended (\"stuck\": neither finish nor fail within 400 s):\n\n"
                 + causes(results, skills))
    print(text)
    print("\n".join(failures(results)) or "every run finished")
    if a.write:
        if len(skills) > 1:
            write_doc("difficulty", text)
        if 1.0 in skills:
            pars = par_times(results)
            write_par(pars)
            write_doc("par", "| level | gold | silver | bronze |\n|---|---|---|---|\n" + "\n".join(
                f"| {p['level']} | {p['gold']} s | {p['silver']} s | {p['bronze']} s |" for p in pars))


if __name__ == "__main__":
    main()
