#!/usr/bin/env python3
"""Times whole job runs of quarlo-cli with many regular-expression Replace Line operations
(a job that renames thousands of codes, each operation matching few lines).

    bench/regex-operations.py --cli build-release/src/cli/quarlo-cli [--operations N] [--lines N]

Prints the wall time of each run and the best of them; --keep FILE copies the output, so the
outputs of two builds can be compared."""
import argparse
import json
import os
import random
import shutil
import subprocess
import tempfile
import time


def patterns(count):
    """Expressions of the kinds such jobs hold: codes between word boundaries, optional
    letters, alternatives inside a group, anchored lines; some case-sensitive."""
    out = []
    for i in range(count):
        kind = i % 10
        if kind < 6:
            out.append((r"\bSKU-%05d\b" % i, "ITEM-%05d" % i, False))
        elif kind < 8:
            out.append((r"colou?r %d\b" % i, "colour %d" % i, False))
        elif kind == 8:
            out.append((r"(Mr|Mrs)\.? Smith%d" % i, "Smith%d" % i, True))
        else:
            out.append((r"^\s*LOT%d[0-9]*;" % i, "LOT;", False))
    return out


def input_lines(count, operations, rng):
    lines = []
    for n in range(count):
        code = rng.randrange(operations)
        lines.append("%d;SKU-%05d;Widget %d;2024-03-%02d;EUR %d.%02d;Berlin;colour %d;Mr Smith%d"
                     % (n, code, n % 97, n % 28 + 1, n % 500, n % 100, code, code))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--operations", type=int, default=2000)
    parser.add_argument("--lines", type=int, default=42000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", help="copy the output file here, to compare the outputs of two builds")
    args = parser.parse_args()
    rng = random.Random(7)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "in.csv"), "w") as f:
            f.write(input_lines(args.lines, args.operations, rng))
        operations = [{"Code": 101, "IntArg1": 1, "Arg1": "\n"}]
        for what, with_, case_sensitive in patterns(args.operations):
            operations.append({"Code": 203, "IntArg1": 1 if case_sensitive else 0, "IntArg2": 1,
                               "Arg1": what, "Arg2": with_})
        operations.append({"Code": 901, "Arg1": "\n", "Arg4": "out.csv"})
        with open(os.path.join(folder, "job.json"), "w") as f:
            json.dump({"inputFiles": [{"FilePath": "in.csv", "Operations": operations}]}, f)
        os.makedirs(os.path.join(folder, "out"))
        env = dict(os.environ, QUARLO_HOME=os.path.join(folder, "home"))
        times = []
        for _ in range(args.runs):
            began = time.monotonic()
            subprocess.run([args.cli, "run", os.path.join(folder, "job.json"), "--output",
                            os.path.join(folder, "out")], env=env, check=True, stderr=subprocess.DEVNULL)
            times.append(time.monotonic() - began)
            print("%d operations on %d lines: %.2f s" % (args.operations, args.lines, times[-1]), flush=True)
        print("best: %.2f s" % min(times))
        if args.keep:
            shutil.copyfile(os.path.join(folder, "out", "out.csv"), args.keep)


if __name__ == "__main__":
    main()
