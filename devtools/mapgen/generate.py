#!/usr/bin/env python3
"""Writes the game's 80 maps, their segments and the backgrounds under data/.

    devtools/mapgen/generate.py [--data DIR]
        write every map from the ride record (rides.json): the same files every time
    devtools/mapgen/generate.py --check [--data DIR]
        say which committed files differ from what would be written (exit status 1 if any)
    devtools/mapgen/generate.py --search --quorvane BIN [--maps A-B] [--data DIR]
        ride each map with the autopilot (BIN ride --autopilot) and, where it fails, draw that segment again
        until it finishes; then put the autopilot's time (the star limits follow from it) and the draws that
        passed into the ride record, and write the maps

Maps are drawn from the record's seed and the difficulty curve in plan.py; the record holds, per map, which
draw each segment uses and the autopilot's finishing time.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from backgrounds import Backgrounds  # noqa: E402
from plan import MAX_MAP, PlanMap, SkinMaps  # noqa: E402
from segments import BuildMap  # noqa: E402

RECORD = os.path.join(HERE, "rides.json")
MAX_DRAWS = 40  # draws of one segment before the search gives up on the map
RIDE_SECONDS = 400


def LoadRecord():
    with open(RECORD) as f:
        return json.load(f)


def SaveRecord(record):
    with open(RECORD, "w") as f:
        json.dump(record, f, indent=1, sort_keys=True)
        f.write("\n")


def MapDocs(number, record, skin_maps, attempts=None, autopilot=None):
    entry = record["maps"].get(str(number), {})
    if attempts is None:
        attempts = entry.get("draws", [])
    if autopilot is None:
        autopilot = entry.get("autopilot")
    if autopilot is None:
        raise SystemExit("map %d has no autopilot time in %s: run --search for it" % (number, RECORD))
    plan = PlanMap(number, record["seed"], attempts, skin_maps)
    plan.pop("ideas", None)
    plan.pop("features", None)
    return BuildMap(autopilot=autopilot, **plan)


def Serialise(doc):
    return json.dumps(doc, indent=1) + "\n"


def Write(root, path, doc):
    file = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w") as f:
        f.write(Serialise(doc))


def RemoveStaleSegments(root, number, count):
    folder = os.path.join(root, "CheckPoint", "Map %d" % number)
    k = count
    while os.path.exists(os.path.join(folder, "Checkpoint%d.json" % k)):
        os.remove(os.path.join(folder, "Checkpoint%d.json" % k))
        k += 1


def AllDocs(record, skin_maps, only_recorded=False):
    docs = {}
    for n in range(1, MAX_MAP + 1):
        if only_recorded and str(n) not in record["maps"]:
            continue
        docs.update(MapDocs(n, record, skin_maps))
    docs.update(Backgrounds())
    return docs


def WriteAll(root, record):
    docs = AllDocs(record, SkinMaps(root), only_recorded=True)
    for path, doc in sorted(docs.items()):
        Write(root, path, doc)
    for n in range(1, MAX_MAP + 1):
        RemoveStaleSegments(root, n, sum(1 for p in docs if p.startswith("CheckPoint/Map %d/" % n)))
    print("wrote %d templates" % len(docs))


def Check(root, record):
    docs = AllDocs(record, SkinMaps(root))
    differ = []
    for path, doc in sorted(docs.items()):
        file = os.path.join(root, path + ".json")
        try:
            with open(file) as f:
                if f.read() != Serialise(doc):
                    differ.append(path)
        except OSError:
            differ.append(path + " (missing)")
    for n in range(1, MAX_MAP + 1):
        count = sum(1 for p in docs if p.startswith("CheckPoint/Map %d/" % n))
        extra = os.path.join(root, "CheckPoint", "Map %d" % n, "Checkpoint%d.json" % count)
        if os.path.exists(extra):
            differ.append("CheckPoint/Map %d/Checkpoint%d (not written by the generator)" % (n, count))
    for path in differ:
        print("differs from the generator: %s" % path)
    if differ:
        print("%d of %d templates differ; run devtools/mapgen/generate.py to write them" % (len(differ), len(docs)))
        return 1
    print("all %d templates match the generator" % len(docs))
    return 0


def Ride(quorvane, data, number):
    out = subprocess.run([quorvane, "ride", "--map", str(number), "--autopilot", "--json", "--data", data,
                          "--max-seconds", str(RIDE_SECONDS)], capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit("map %d: the ride did not run: %s" % (number, out.stderr.strip()))
    for line in reversed(out.stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise SystemExit("map %d: no result from the ride: %s" % (number, out.stdout))


def Search(root, record, quorvane, first, last):
    skin_maps = SkinMaps(root)
    work = tempfile.mkdtemp(prefix="quorvane-mapgen-")
    try:
        data = os.path.join(work, "data")
        shutil.copytree(root, data)
        for n in range(first, last + 1):
            entry = record["maps"].get(str(n), {})
            draws = list(entry.get("draws", []))
            hand = PlanMap(n, record["seed"], draws, skin_maps).get("ideas") is None
            while True:
                docs = MapDocs(n, record, skin_maps, draws, autopilot=1.0)
                count = sum(1 for p in docs if p.startswith("CheckPoint/"))
                draws = (draws + [0] * count)[:count]
                for path, doc in docs.items():
                    Write(data, path, doc)
                RemoveStaleSegments(data, n, count)
                r = Ride(quorvane, data, n)
                if r["finished"]:
                    break
                k = min(r["checkpoints"], count - 1)
                what = "crashed" if r["crashes"] else "stopped"
                if hand:
                    raise SystemExit("map %d is authored by hand and the autopilot %s in segment %d at %.1f m"
                                     % (n, what, k, r["distance"]))
                draws[k] += 1
                print("map %d: the autopilot %s in segment %d at %.1f m; drawing it again (draw %d)"
                      % (n, what, k, r["distance"], draws[k]), flush=True)
                if draws[k] >= MAX_DRAWS:
                    raise SystemExit("map %d: segment %d was drawn %d times and never finished" % (n, k, MAX_DRAWS))
            record["maps"][str(n)] = {"draws": draws, "autopilot": r["time"]}
            print("map %d: finished in %.3f s, %d segments, draws %s" % (n, r["time"], count, draws), flush=True)
            SaveRecord(record)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=os.path.join(HERE, "..", "..", "data"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--search", action="store_true")
    parser.add_argument("--quorvane", help="the game's binary, for --search")
    parser.add_argument("--maps", default="1-%d" % MAX_MAP, help="A-B: the maps to search")
    args = parser.parse_args()
    root = os.path.abspath(args.data)
    record = LoadRecord()
    if args.check:
        return Check(root, record)
    if args.search:
        if not args.quorvane:
            parser.error("--search needs --quorvane BIN")
        first, _, last = args.maps.partition("-")
        Search(root, record, os.path.abspath(args.quorvane), int(first), int(last or first))
    WriteAll(root, record)
    return 0


if __name__ == "__main__":
    sys.exit(main())
