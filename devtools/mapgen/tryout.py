#!/usr/bin/env python3
"""Rides features on a test map, to see whether the autopilot gets past them.

    devtools/mapgen/tryout.py --quorvane BIN [--d 0,0.5,1] [--seeds 5] [--keep DIR] FEATURE [FEATURE ...]

For each difficulty and seed it builds a one-segment-per-feature map (map 1 of a scratch copy of data/),
rides it with the autopilot and prints where each ride ended. FEATURE names a feature of the terrain or
object catalogue. --keep leaves the scratch data directory for a look (quorvane ride --data DIR ...).
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from objects import OBJECT_FEATURES  # noqa: E402
from segments import BuildMap  # noqa: E402
from terrain import TERRAIN_FEATURES, flat  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--quorvane", required=True)
    parser.add_argument("--d", default="0,0.5,1")
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("--keep")
    parser.add_argument("--data", default=os.path.join(HERE, "..", "..", "data"))
    parser.add_argument("features", nargs="+")
    args = parser.parse_args()
    catalogue = {f.name: f for f in TERRAIN_FEATURES + OBJECT_FEATURES}
    for name in args.features:
        if name not in catalogue:
            parser.error("no feature '%s' (there are: %s)" % (name, ", ".join(sorted(catalogue))))
    work = args.keep or tempfile.mkdtemp(prefix="quorvane-tryout-")
    data = os.path.join(work, "data")
    if os.path.exists(data):
        shutil.rmtree(data)
    shutil.copytree(os.path.abspath(args.data), data)
    failures = 0
    try:
        for d in [float(v) for v in args.d.split(",")]:
            for seed in range(args.seeds):
                rng = random.Random("tryout/%s/%g/%d" % ("+".join(args.features), d, seed))
                segments = [[flat(6), catalogue[name].make(rng, d)] for name in args.features]
                docs = BuildMap(1, segments, ["grass"] * len(segments), 1, 30.0)
                shutil.rmtree(os.path.join(data, "CheckPoint", "Map 1"), ignore_errors=True)
                for path, doc in docs.items():
                    file = os.path.join(data, path + ".json")
                    os.makedirs(os.path.dirname(file), exist_ok=True)
                    with open(file, "w") as f:
                        json.dump(doc, f, indent=1)
                out = subprocess.run([os.path.abspath(args.quorvane), "ride", "--map", "1", "--autopilot", "--json",
                                      "--data", data, "--max-seconds", "120"], capture_output=True, text=True)
                lines = [line for line in out.stdout.splitlines() if line.startswith("{")]
                if not lines:
                    print("d=%g seed=%d: no result: %s" % (d, seed, out.stderr.strip()))
                    failures += 1
                    continue
                r = json.loads(lines[-1])
                where = "finished" if r["finished"] else ("crashed" if r["crashes"] else "stopped")
                if not r["finished"]:
                    failures += 1
                    where += " in segment %d (%s) at %.1f m" % (
                        r["checkpoints"], args.features[min(r["checkpoints"], len(args.features) - 1)], r["distance"])
                print("d=%g seed=%d: %s, %.2f s, flips %d, log: %s" % (
                    d, seed, where, r["time"], r["flips"], " | ".join(out.stderr.strip().splitlines()[:3])))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
