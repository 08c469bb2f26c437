#!/usr/bin/env python3
"""Where the time of a clean build plus the suite goes, as Markdown tables.

Reads, from a build folder that has just been built from clean and tested:
  .ninja_log            one line per build step (start and end in ms since ninja started)
  build.ninja           which folder each linked executable comes from
  ctest-junit.xml       CTest's --output-junit file: each test's process time and output
  ctest-tests.json      `ctest --show-only=json-v1`: each test's labels
  stage-times.txt       "<stage> <seconds>" lines written by test.sh (configure, build, test)

Compile steps are grouped by source folder, link steps by executable, tests by the label
their name starts with.  Step times add up the time of parallel jobs, so with two jobs they sum to about twice
the wall time; the shares are what matters.  The start-up share of a test is the part of its
process time that GoogleTest does not report as time inside a test case (process start and
exit, global environments such as the GL context, the leak check at exit).
"""
import argparse
import json
import os
import re
import sys
import xml.etree.ElementTree as ET
from collections import defaultdict

COMPILE_GROUPS = [
    # (name, predicate on the object path relative to the build folder)
    ("generated protocol code", lambda p: p.startswith("Classes/main/protocol/") and "/generated/" in p),
    ("generated protocol test tables", lambda p: p.startswith("tests/") and "/generated/" in p),
    ("engine", lambda p: p.startswith("engine/")),
    ("audio", lambda p: p.startswith("audio/")),
    ("extensions", lambda p: p.startswith("extensions/")),
    ("Classes", lambda p: p.startswith("Classes/")),
    ("client (proj.linux)", lambda p: p.startswith("proj.linux/")),
    ("tests", lambda p: p.startswith("tests/")),
    ("tools", lambda p: p.startswith("tools/")),
    ("fuzz replays", lambda p: p.startswith("fuzz/")),
    ("benchmarks", lambda p: p.startswith("bench/")),
]

LINK_KINDS = [
    ("test executables", lambda name, folder: folder.startswith("tests/") and not name.startswith("probe_")
     and not name.endswith("-seeds")),
    ("probe programs", lambda name, folder: name.startswith("probe_")),
    ("fuzz replays", lambda name, folder: name == "fuzz_replays"),
    ("benchmarks", lambda name, folder: folder.startswith("bench/")),
    ("client", lambda name, folder: folder.startswith("proj.linux/")),
    ("tools and seed writers", lambda name, folder: True),
]


def read_ninja_log(path):
    """One entry per command: (start_ms, end_ms, output) with multi-output commands once."""
    steps = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5:
                continue
            start, end, _mtime, output, cmdhash = parts[:5]
            key = (start, end, cmdhash)
            # A later run of the same output replaces the earlier one.
            steps[output] = (int(start), int(end), output, key)
    unique = {}
    for start, end, output, key in steps.values():
        if key not in unique or output < unique[key][2]:
            unique[key] = (start, end, output)
    return list(unique.values())


def executable_folders(build_ninja):
    """bin/<name> -> the folder of its first object, from the link rules of build.ninja."""
    folders = {}
    rule = re.compile(r"^build (bin/[^:\s]+): CXX_EXECUTABLE_LINKER__\S+ ([^|]*)")
    with open(build_ninja, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = rule.match(line)
            if m:
                # The first object of the executable's own folder (the sanitizer defaults
                # object, linked into every executable, sits at the top of the build folder).
                objs = [o for o in m.group(2).split() if "/CMakeFiles/" in o]
                folder = objs[0].split("/CMakeFiles/")[0] if objs else ""
                folders[m.group(1)] = folder + "/"
    return folders


def classify_step(output, exe_folders):
    if output.endswith(".o") or output.endswith(".gch"):
        for name, pred in COMPILE_GROUPS:
            if pred(output):
                return "compile", name
        return "compile", "other"
    if output in exe_folders:
        return "link", output
    if output.endswith(".a"):
        return "archive", output
    return "generate", output


def fmt_s(seconds):
    return f"{seconds:,.0f}" if seconds >= 10 else f"{seconds:.1f}"


def fmt_min(seconds):
    return f"{seconds / 60:.1f}"


def pct(part, whole):
    return f"{100.0 * part / whole:.0f} %" if whole > 0 else "-"


GTEST_CASE = re.compile(r"^\[ +(?:OK|FAILED|SKIPPED) +\] [^\s(]+ \((\d+) ms\)", re.M)
GTEST_RUN = re.compile(r"^\[ RUN +\] ", re.M)


def read_tests(junit_path, tests_json_path):
    labels = {}
    if tests_json_path and os.path.exists(tests_json_path):
        with open(tests_json_path, encoding="utf-8") as f:
            data = json.load(f)
        for t in data.get("tests", []):
            for prop in t.get("properties", []):
                if prop.get("name") == "LABELS":
                    labels[t["name"]] = list(prop.get("value", []))
    tests = []
    root = ET.parse(junit_path).getroot()
    for case in root.iter("testcase"):
        name = case.get("name")
        seconds = float(case.get("time", "0") or 0)
        out = case.findtext("system-out") or ""
        cases = GTEST_RUN.findall(out)
        in_case_ms = sum(int(ms) for ms in GTEST_CASE.findall(out))
        status = case.get("status", "")
        tests.append({
            "name": name,
            "seconds": seconds,
            "labels": labels.get(name, []),
            "gtest_cases": len(cases),
            "in_case_seconds": in_case_ms / 1000.0,
            "status": status,
        })
    return tests


def primary_label(test):
    """The label a test's name starts with (<label>.<...>), else its first label."""
    prefix = test["name"].split(".", 1)[0]
    if prefix in test["labels"]:
        return prefix
    return test["labels"][0] if test["labels"] else "(none)"


def kind_of(test):
    if "fuzz" in test["labels"]:
        return "fuzz replays"
    if test["gtest_cases"] > 0:
        return "GoogleTest"
    return "probes and scripts"


def stage_times(path):
    stages = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    stages[parts[0]] = float(parts[1])
    return stages


def write_slowest(w, what, column, rows, top, fmt):
    """The `top` largest (seconds, name) rows as a table."""
    w(f"\nSlowest {what}:\n\n| seconds | {column} |\n|---:|---|\n")
    for secs, name in sorted(rows, reverse=True)[:top]:
        w(f"| {fmt(secs)} | `{name}` |\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build_dir")
    ap.add_argument("--top", type=int, default=12, help="rows of the per-executable and per-file tables")
    args = ap.parse_args()
    b = args.build_dir

    stages = stage_times(os.path.join(b, "stage-times.txt"))
    steps = read_ninja_log(os.path.join(b, ".ninja_log"))
    exe_folders = executable_folders(os.path.join(b, "build.ninja"))

    compile_by_group = defaultdict(lambda: [0.0, 0])
    compile_files = []
    links = []
    other = defaultdict(lambda: [0.0, 0])
    build_wall = 0.0
    for start, end, output in steps:
        secs = (end - start) / 1000.0
        build_wall = max(build_wall, end / 1000.0)
        kind, what = classify_step(output, exe_folders)
        if kind == "compile":
            compile_by_group[what][0] += secs
            compile_by_group[what][1] += 1
            compile_files.append((secs, output))
        elif kind == "link":
            links.append((secs, what))
        else:
            other[kind][0] += secs
            other[kind][1] += 1

    compile_total = sum(v[0] for v in compile_by_group.values())
    link_total = sum(s for s, _ in links)
    other_total = sum(v[0] for v in other.values())
    step_total = compile_total + link_total + other_total

    w = sys.stdout.write
    w("### Stages (wall time)\n\n| stage | minutes |\n|---|---:|\n")
    for stage in ("packages", "configure", "build", "test"):
        if stage in stages:
            w(f"| {stage} | {fmt_min(stages[stage])} |\n")
    if stages:
        w(f"| **total** | **{fmt_min(sum(stages.values()))}** |\n")
    w(f"\nBuild: {len(steps):,} steps, {fmt_s(step_total)} job-seconds "
      f"({fmt_min(build_wall)} minutes wall in the ninja log).\n\n")

    w("### Build steps by kind (job-seconds)\n\n| kind | steps | seconds | share |\n|---|---:|---:|---:|\n")
    w(f"| compile | {sum(v[1] for v in compile_by_group.values())} | {fmt_s(compile_total)} | "
      f"{pct(compile_total, step_total)} |\n")
    w(f"| link executables | {len(links)} | {fmt_s(link_total)} | {pct(link_total, step_total)} |\n")
    for kind in sorted(other):
        label = {"archive": "archive libraries", "generate": "generate (protoc, assets, scene files)"}.get(kind, kind)
        w(f"| {label} | {other[kind][1]} | {fmt_s(other[kind][0])} | {pct(other[kind][0], step_total)} |\n")

    w("\n### Compile by folder (job-seconds)\n\n| folder | objects | seconds | share of compile |\n"
      "|---|---:|---:|---:|\n")
    for name, (secs, n) in sorted(compile_by_group.items(), key=lambda kv: -kv[1][0]):
        w(f"| {name} | {n} | {fmt_s(secs)} | {pct(secs, compile_total)} |\n")

    write_slowest(w, f"{args.top} compile steps", "object", compile_files, args.top, fmt_s)

    link_by_kind = defaultdict(lambda: [0.0, 0])
    for secs, exe in links:
        name = exe[len("bin/"):]
        folder = exe_folders.get(exe, "")
        for kind, pred in LINK_KINDS:
            if pred(name, folder):
                link_by_kind[kind][0] += secs
                link_by_kind[kind][1] += 1
                break
    w("\n### Link by executable (job-seconds)\n\n| executables | count | seconds | mean |\n"
      "|---|---:|---:|---:|\n")
    for kind, (secs, n) in sorted(link_by_kind.items(), key=lambda kv: -kv[1][0]):
        w(f"| {kind} | {n} | {fmt_s(secs)} | {secs / n:.1f} |\n")
    write_slowest(w, f"{args.top} links", "executable", links, args.top, lambda secs: f"{secs:.1f}")

    junit = os.path.join(b, "ctest-junit.xml")
    if not os.path.exists(junit):
        return
    tests = read_tests(junit, os.path.join(b, "ctest-tests.json"))
    total = sum(t["seconds"] for t in tests)
    cases = sum(t["gtest_cases"] for t in tests)
    failed = [t["name"] for t in tests if t["status"] == "fail"]
    w(f"\n### Suite by label (process-seconds)\n\n{len(tests):,} CTest tests, {cases:,} GoogleTest cases "
      f"run inside them, {fmt_s(total)} process-seconds"
      f"{', test wall ' + fmt_min(stages['test']) + ' minutes' if 'test' in stages else ''}; "
      f"{len(failed)} failed.  A test counts under the label its name starts with.\n\n"
      "| label | CTest tests | GoogleTest cases | seconds | share | start-up share |\n"
      "|---|---:|---:|---:|---:|---:|\n")
    by_label = defaultdict(lambda: {"n": 0, "cases": 0, "secs": 0.0, "gsecs": 0.0, "gin": 0.0})
    by_kind = defaultdict(lambda: {"n": 0, "secs": 0.0})
    for t in tests:
        label = primary_label(t)
        row = by_label[label]
        row["n"] += 1
        row["cases"] += t["gtest_cases"]
        row["secs"] += t["seconds"]
        if t["gtest_cases"] > 0:
            row["gsecs"] += t["seconds"]
            row["gin"] += min(t["in_case_seconds"], t["seconds"])
        k = by_kind[kind_of(t)]
        k["n"] += 1
        k["secs"] += t["seconds"]
    for label, row in sorted(by_label.items(), key=lambda kv: -kv[1]["secs"]):
        startup = pct(row["gsecs"] - row["gin"], row["gsecs"]) if row["gsecs"] > 0 else "-"
        w(f"| {label} | {row['n']} | {row['cases']} | {fmt_s(row['secs'])} | {pct(row['secs'], total)} | "
          f"{startup} |\n")
    gsecs = sum(r["gsecs"] for r in by_label.values())
    gin = sum(r["gin"] for r in by_label.values())
    w(f"| **all** | {len(tests)} | {cases} | {fmt_s(total)} | 100 % | {pct(gsecs - gin, gsecs)} |\n")

    w("\n| kind of test | CTest tests | seconds | share |\n|---|---:|---:|---:|\n")
    for kind, row in sorted(by_kind.items(), key=lambda kv: -kv[1]["secs"]):
        w(f"| {kind} | {row['n']} | {fmt_s(row['secs'])} | {pct(row['secs'], total)} |\n")

    write_slowest(w, f"{args.top} tests", "test", [(t["seconds"], t["name"]) for t in tests], args.top,
                  lambda secs: f"{secs:.1f}")
    if failed:
        w("\nFailed: " + ", ".join(f"`{n}`" for n in failed) + "\n")


if __name__ == "__main__":
    main()
