#!/usr/bin/env python3
"""Times `quarlo-cli run` on the kit's workloads a and b beside the peer tools, in one go:
Quarlo as it runs by default (several threads on a big file) and with `--threads 1`.

usage: jobrun.py --cli PATH [--size MIB] [--runs N] [--peers REGEX] [--big MIB] [--date-share]

The input is the kit's generated CSV (made once, cached in $DATA), the reference outputs come
from the kit's Python peer, every run is timed by the kit's measure.py (wall time, peak RSS of
the largest process) in rounds of one run per command, figures are medians over the rounds,
and every output is checked by the kit's verify.py. Quarlo
writes no separator after its last line, so "identical-but-final-LF" is its exact verdict.
The table ends with the ratio of Quarlo's MiB/s to each peer's on the same task. With --big,
workloads a and b also run once on an input of that many MiB (the cached input repeated) to
show that peak memory does not grow with the input. With --date-share, workload a also runs
with a Reformat Column of the order_date column (about 1.9 million dates on 256 MiB) to the
short date style, alternating run by run with plain a, and the share of the run that the
reformatting costs is printed.
"""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile

KIT = os.environ.get("KIT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "bench"))
KIT = os.path.abspath(KIT)
DATA = os.environ.get("DATA", "/tmp/bench-data")
DUCK = os.environ.get("TOOLS", "/tmp/bench-tools") + "/duckdb"

# The peers worth running beside Quarlo (the slow awk rows take minutes each); each is run
# only when its tool is installed here.
DEFAULT_PEERS = r"^(python-csv|miller|duckdb|duckdb-1thr|perl-csv-xs)$"
TOOL_OF = {"python-csv": ["python3"], "miller": ["mlr"], "duckdb": ["node", DUCK + "/duck.mjs"],
           "duckdb-1thr": ["node", DUCK + "/duck.mjs"], "perl-csv-xs": ["perl", "Text::CSV_XS"]}
VERIFY = {"a": ("csv", "csv"), "b": ("tsv", "tsv")}


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def installed(peer):
    needs = TOOL_OF.get(peer, [])
    for need in needs:
        if need == "Text::CSV_XS":
            if subprocess.run(["perl", "-MText::CSV_XS", "-e", "1"], stderr=subprocess.DEVNULL).returncode:
                return False
        elif need.startswith("/"):
            if not os.path.exists(need):
                return False
        elif subprocess.run(["sh", "-c", f"command -v {need}"], stdout=subprocess.DEVNULL).returncode:
            return False
    return True


def input_file(size):
    path = f"{DATA}/in-{size}.csv"
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        os.makedirs(DATA, exist_ok=True)
        run(["python3", f"{KIT}/gen.py", path, "--size-mb", str(size)])
    return path


def repeated_input(base, size):
    """An input of about `size` MiB made of copies of `base` (a memory check, not verified)."""
    path = f"{DATA}/in-{size}-repeated.csv"
    want = size * 1048576
    if not os.path.exists(path) or os.path.getsize(path) < want:
        copies = max(1, -(-want // os.path.getsize(base)))
        with open(path, "wb") as out:
            for _ in range(copies):
                with open(base, "rb") as src:
                    while block := src.read(1 << 24):
                        out.write(block)
    return path


def reference(inp, task):
    base = os.path.basename(inp)[:-4]
    ref = f"{DATA}/ref/{base}.{task}"
    if not os.path.exists(ref) or os.path.getsize(ref) == 0:
        os.makedirs(f"{DATA}/ref", exist_ok=True)
        run(["python3", f"{KIT}/peers/py_csv.py", task, inp, ref])
    return ref


def peer_commands(size, regex):
    """(peer, task, command, output) for the kit's rows on tasks a and b chosen by `regex`."""
    listing = subprocess.run(["bash", f"{KIT}/peers.sh", "list"], check=True, capture_output=True, text=True,
                             env={**os.environ, "SIZE": str(size), "DATA": DATA}).stdout
    rows = []
    for line in listing.splitlines():
        m = re.match(r"^(\S+)\s+(\S+)\s+(.*)$", line)
        if not m:
            continue
        peer, task, cmd = m.groups()
        if task not in ("a", "b") or not re.search(regex, peer):
            continue
        if not installed(peer):
            print(f"  {peer}: not installed here, left out", file=sys.stderr)
            continue
        out = f"{DATA}/out/{peer}.{task}.out"
        rows.append((peer, task, cmd, out))
    return rows


# Quarlo as it runs by default (several threads on a big file) and with all the work on one
# thread, the figure to set beside single-threaded peers.
QUARLO_ROWS = (("quarlo", ""), ("quarlo-1thr", " --threads 1"))


def quarlo_commands(cli, inp, work):
    rows = []
    for peer, threads in QUARLO_ROWS:
        for task in ("a", "b"):
            outname = f"{peer}.{task}.out"
            job = f"{work}/{peer}-job-{task}.json"
            run(["python3", f"{KIT}/fill.py", f"{KIT}/quarlo/job-{task}.json", job, f"IN={inp}",
                 f"INNAME={os.path.basename(inp)}", f"OUTNAME={outname}"])
            # The job log also goes to standard error; only the log file is kept.
            cmd = (f"QUARLO_HOME={shlex.quote(work)}/home {shlex.quote(cli)} run{threads} {shlex.quote(job)} "
                   f"--output {DATA}/out 2>/dev/null")
            rows.append((peer, task, cmd, f"{DATA}/out/{outname}"))
    return rows


def date_job(work, row):
    """Workload a of `row` with order_date (column 7) reformatted as a date in the short style."""
    peer, task, cmd, out = row
    job = f"{work}/{peer}-job-a.json"
    dated = f"{work}/{peer}-job-a-dates.json"
    job_data = json.load(open(job))
    ops = job_data["inputFiles"][0]["Operations"]
    ops.insert(1, {"Code": 303, "IntArg1": 0, "IntArg2": 1, "IntArg3": 1, "Arg1": "7"})
    ops[-1]["Arg4"] = f"{peer}.a-dates.out"
    json.dump(job_data, open(dated, "w"))
    # The header's "order_date" is no date: its warning makes the run exit with 1, as it should.
    dated_cmd = cmd.replace(shlex.quote(job), shlex.quote(dated))
    return (peer, "a+dates", f"{{ {dated_cmd}; }} || [ $? -eq 1 ]", out.replace(".a.out", ".a-dates.out"))


def measure(peer, task, inp, out, cmd, runs, results):
    ok = subprocess.run(["python3", f"{KIT}/measure.py", "--peer", peer, "--task", task, "--in", inp,
                         "--out", out, "--runs", str(runs), "--results", results, "--", cmd],
                        stdin=subprocess.DEVNULL).returncode == 0
    if not ok:
        return None
    with open(results) as f:
        return json.loads(f.read().splitlines()[-1])


def verdict(inp, task, out):
    ref_fmt, out_fmt = VERIFY[task]
    return subprocess.run(["python3", f"{KIT}/verify.py", "--ref-fmt", ref_fmt, "--out-fmt", out_fmt,
                           reference(inp, task), out], check=True, capture_output=True,
                          text=True).stdout.strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--size", type=int, default=int(os.environ.get("SIZE", 256)))
    ap.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", 3)))
    ap.add_argument("--peers", default=os.environ.get("PEERS", DEFAULT_PEERS))
    ap.add_argument("--big", type=int, default=0)
    ap.add_argument("--date-share", action="store_true")
    a = ap.parse_args()

    inp = input_file(a.size)
    os.makedirs(f"{DATA}/out", exist_ok=True)
    os.makedirs(f"{DATA}/results", exist_ok=True)
    work = tempfile.mkdtemp(prefix="quarlo-bench-")
    os.makedirs(f"{work}/home", mode=0o700)
    results = f"{work}/results.jsonl"
    rows = quarlo_commands(os.path.abspath(a.cli), inp, work)
    if a.peers:
        rows += peer_commands(a.size, a.peers)

    # Rounds: every command runs once per round, so that a change of the machine's load during
    # the benchmark falls on all of them alike; each row's figures are medians over the rounds.
    runs = {row: [] for row in rows}
    for round_ in range(a.runs):
        for row in rows:
            peer, task, cmd, out = row
            rec = measure(peer, task, inp, out, cmd, 1, results)
            if rec is None:
                print(f"  {peer} {task}: failed", file=sys.stderr)
                continue
            if round_ == 0:
                rec["verify"] = verdict(inp, task, out)
                print(f"  verify {peer} {task}: {rec['verify']}")
            os.remove(out)
            runs[row].append(rec)
    records = []
    for row, recs in runs.items():
        if not recs:
            continue
        first = recs[0]
        walls = [r["wall_median"] for r in recs]
        wall = statistics.median(walls)
        records.append(dict(first, runs=len(recs), walls=walls, wall_median=round(wall, 4),
                            mib_per_s=round(first["input_bytes"] / 1048576 / wall, 2),
                            cpu_median=round(statistics.median(r["cpu_median"] for r in recs), 3),
                            maxrss_mib=max(r["maxrss_mib"] for r in recs)))

    if a.date_share:
        # Plain a and a with the dates alternate run by run, so that both see the same load;
        # both ways of running Quarlo are measured.
        for peer, _ in QUARLO_ROWS:
            plain_cmd = next(r for r in rows if r[0] == peer and r[1] == "a")
            dated_cmd = date_job(work, plain_cmd)
            pairs = []
            for _ in range(a.runs):
                pairs.append([measure(*row[:2], inp, row[3], row[2], 1, results) for row in (plain_cmd, dated_cmd)])
                for row in (plain_cmd, dated_cmd):
                    if os.path.exists(row[3]):
                        os.remove(row[3])
            if all(p and d for p, d in pairs):
                for key, label in (("wall_median", "wall"), ("cpu_median", "CPU")):
                    plain = statistics.median(p[key] for p, _ in pairs)
                    dated = statistics.median(d[key] for _, d in pairs)
                    print(f"  {peer}: reformatting the dates costs {100 * (dated - plain) / dated:.1f}% of the "
                          f"run's {label} time (median {plain:.3f} s without, {dated:.3f} s with, "
                          f"{a.runs} alternating runs)")
                rec = dict(pairs[len(pairs) // 2][1], verify="-")
                records.append(rec)

    if a.big:
        big = repeated_input(inp, a.big)
        for peer, task, cmd, out in quarlo_commands(os.path.abspath(a.cli), big, work):
            rec = measure(peer, f"{task}@{a.big}M", big, out, cmd, 1, results)
            if rec:
                rec["verify"] = "-"
                os.remove(out)
                records.append(rec)

    print()
    print(f"input {inp}: {os.path.getsize(inp):,} bytes, {a.runs} runs each, median wall")
    print(f"| tool | task | wall s | MiB/s | CPU s | peak RSS MiB | output |")
    print(f"|---|---|---:|---:|---:|---:|---|")
    for r in records:
        print(f"| {r['peer']} | {r['task']} | {r['wall_median']:.3f} | {r['mib_per_s']:.1f} | "
              f"{r['cpu_median']:.2f} | {r['maxrss_mib']:.1f} | {r['verify']} |")
    print()
    print("| ratio of MiB/s | task | ratio |")
    print("|---|---|---:|")
    for ours_name, _ in QUARLO_ROWS:
        ours = {r["task"]: r for r in records if r["peer"] == ours_name}
        for r in records:
            if not r["peer"].startswith("quarlo") and r["task"] in ours:
                print(f"| {ours_name} over {r['peer']} | {r['task']} | "
                      f"{ours[r['task']]['mib_per_s'] / r['mib_per_s']:.2f} |")
    saved = f"{DATA}/results/quarlo-{os.path.basename(work)}.jsonl"
    with open(saved, "w") as f:
        for r in records:
            f.write(json.dumps(r, ensure_ascii=False) + "\n")
    print(f"\nrecords: {saved}")


if __name__ == "__main__":
    main()
