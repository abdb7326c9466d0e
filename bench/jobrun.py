#!/usr/bin/env python3
"""Times `quarlo-cli run` beside the peer tools that do the same jobs, in one go: Quarlo as it
runs by default (several threads on a big file) and with `--threads 1`.

usage: jobrun.py --cli PATH [--size MIB] [--runs N] [--peers REGEX] [--workloads a,b,t,w,x,s,l]
                 [--big MIB] [--date-share] [--list]

Workloads (bench/workloads.py defines all but the kit's a and b):
  a  the kit's passthrough: every field quoted        b  the kit's reshape
  t  a column of distinct date-times reformatted      w  200 columns, ten trimmed, twenty rearranged
  x  a regular expression with $1 on every line       s  10,000 files of 40 lines in one job
  l  Windows Latin 1 to UTF-8

Every job runs with LANG and LC_ALL set to en_US.UTF-8 and TZ to UTC. The inputs are generated
once and cached in $DATA, every run is timed by the kit's measure.py (wall time, peak RSS of the
largest process) in rounds of one run per command, figures are medians over the rounds, and
every output (Quarlo's too) is checked against a reference by the kit's verify.py. Quarlo writes
no separator after its last line, so "identical-but-final-LF" is its exact verdict. The table
ends with the ratio of Quarlo's MiB/s to each peer's on the same task. Workload s has no peer:
it prints what each file costs beyond its bytes (the run of the small files less the run of the
same bytes as one file, per file). --list prints every command instead of timing them.

With --big, workloads a and b also run once on an input of that many MiB (the cached input
repeated) to show that peak memory does not grow with the input. With --date-share, workload a
also runs with a Reformat Column of the order_date column (about 1.9 million dates on 256 MiB)
to the short date style, alternating run by run with plain a, and the share of the run that the
reformatting costs is printed.
"""
import argparse
import json
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from typing import Callable, Optional

import workloads as wl

KIT = os.environ.get("KIT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "bench"))
KIT = os.path.abspath(KIT)
DATA = os.environ.get("DATA", "/tmp/bench-data")
DUCK = os.environ.get("TOOLS", "/tmp/bench-tools") + "/duckdb"
HERE = os.path.dirname(os.path.abspath(__file__))

ALL_WORKLOADS = "a,b,t,w,x,s,l"
# The peers worth running beside Quarlo (the kit's slow awk rows take minutes each); each is run
# only when its tool is installed here.
DEFAULT_PEERS = r"^(python-csv|miller|duckdb|duckdb-1thr|perl-csv-xs|sed|perl|iconv)$"
DUCK_PACKAGE = DUCK + "/node_modules/@duckdb/node-api"
TOOL_OF = {"python-csv": ["python3"], "miller": ["mlr"], "duckdb": ["node", DUCK + "/duck.mjs"],
           "duckdb-1thr": ["node", DUCK + "/duck.mjs"], "perl-csv-xs": ["perl", "Text::CSV_XS"],
           "sed": ["sed"], "perl": ["perl"], "iconv": ["iconv"]}
KIT_VERIFY = {"a": ("csv", "csv"), "b": ("tsv", "tsv")}
# Fixed for every job, so that the date-times and the regular expressions mean one thing.
JOB_ENVIRONMENT = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "TZ": "UTC"}
# Quarlo as it runs by default (several threads on a big file) and with all the work on one
# thread, the figure to set beside single-threaded peers.
QUARLO_ROWS = (("quarlo", ""), ("quarlo-1thr", " --threads 1"))
# DuckDB by default (all cores) and on one thread.
DUCK_ROWS = (("duckdb", "default"), ("duckdb-1thr", "1"))


@dataclass
class Row:
    peer: str
    task: str
    cmd: str
    out: str          # the output file, or the output folder of a job of many files
    inp: str          # the input whose bytes MiB/s counts
    verify: Callable[[], str]
    prepare: Optional[Callable[[], None]] = None
    job: Optional[str] = None  # Quarlo's job file


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def installed(peer):
    for need in TOOL_OF.get(peer, []):
        if need == "Text::CSV_XS":
            if subprocess.run(["perl", "-MText::CSV_XS", "-e", "1"], stderr=subprocess.DEVNULL).returncode:
                return False
        elif need.startswith("/"):
            if not os.path.exists(need):
                return False
        elif subprocess.run(["sh", "-c", f"command -v {need}"], stdout=subprocess.DEVNULL).returncode:
            return False
    return True


def chosen(peer, regex):
    """Whether `peer` is asked for and can run here; says so when it is asked for but missing."""
    if not regex or not re.search(regex, peer):
        return False
    if not installed(peer):
        print(f"  {peer}: not installed here, left out", file=sys.stderr)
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


def kit_reference(inp, task):
    base = os.path.basename(inp)[:-4]
    ref = f"{DATA}/ref/{base}.{task}"
    if not os.path.exists(ref) or os.path.getsize(ref) == 0:
        os.makedirs(f"{DATA}/ref", exist_ok=True)
        run(["python3", f"{KIT}/peers/py_csv.py", task, inp, ref])
    return ref


def verdict(ref, fmt, out):
    ref_fmt, out_fmt = fmt
    return subprocess.run(["python3", f"{KIT}/verify.py", "--ref-fmt", ref_fmt, "--out-fmt", out_fmt, ref, out],
                          check=True, capture_output=True, text=True).stdout.strip()


def checked_against(ref, fmt, out):
    return lambda: verdict(ref, fmt, out)


def quarlo_command(cli, job, work, threads, outdir=f"{DATA}/out"):
    # The job log also goes to standard error; only the log file is kept.
    return (f"QUARLO_HOME={shlex.quote(work)}/home {shlex.quote(cli)} run{threads} {shlex.quote(job)} "
            f"--output {outdir} 2>/dev/null")


def kit_rows(cli, inp, work, size, regex, tasks):
    """Quarlo's and the chosen peers' rows of the kit's tasks a and b among `tasks`."""
    rows = []
    for peer, threads in QUARLO_ROWS:
        for task in tasks:
            outname = f"{peer}.{task}.out"
            job = f"{work}/{peer}-job-{task}.json"
            run(["python3", f"{KIT}/fill.py", f"{KIT}/quarlo/job-{task}.json", job, f"IN={inp}",
                 f"INNAME={os.path.basename(inp)}", f"OUTNAME={outname}"])
            out = f"{DATA}/out/{outname}"
            rows.append(Row(peer, task, quarlo_command(cli, job, work, threads), out, inp,
                            checked_against(kit_reference(inp, task), KIT_VERIFY[task], out), job=job))
    if not regex:
        return rows
    listing = subprocess.run(["bash", f"{KIT}/peers.sh", "list"], check=True, capture_output=True, text=True,
                             env={**os.environ, "SIZE": str(size), "DATA": DATA}).stdout
    for line in listing.splitlines():
        m = re.match(r"^(\S+)\s+(\S+)\s+(.*)$", line)
        if not m:
            continue
        peer, task, cmd = m.groups()
        if task not in tasks or not chosen(peer, regex):
            continue
        out = f"{DATA}/out/{peer}.{task}.out"
        rows.append(Row(peer, task, cmd, out, inp, checked_against(kit_reference(inp, task), KIT_VERIFY[task], out)))
    return rows


def peer_rows(task, workload, regex):
    """The rows of the peers of one of workloads.py's workloads: shell commands, and SQL run
    by DuckDB both by default and on one thread."""
    rows = []
    duck_ready = os.path.exists(DUCK_PACKAGE)
    for name, (kind, command) in workload["peers"].items():
        variants = DUCK_ROWS if kind == "sql" else ((name, None),)
        for peer, threads in variants:
            if not regex or not re.search(regex, peer):
                continue
            if kind == "sql" and not duck_ready:
                print(f"  {peer}: not installed here ({DUCK_PACKAGE} missing: bash {KIT}/peers.sh setup), left out",
                      file=sys.stderr)
                continue
            if kind == "sh" and not installed(name):
                print(f"  {peer}: not installed here, left out", file=sys.stderr)
                continue
            out = f"{DATA}/out/{peer}.{task}.out"
            filled = command.replace("{IN}", workload["inp"]).replace("{OUT}", out)
            cmd = f"node {DUCK}/duck_sql.mjs {threads} {shlex.quote(filled)}" if kind == "sql" else filled
            rows.append(Row(peer, task, cmd, out, workload["inp"], checked_against(workload["ref"], workload["fmt"], out)))
    return rows


def workload_rows(cli, work, task, workload, regex):
    """Quarlo's two rows and the peers' rows of one of workloads.py's single-file workloads."""
    rows = []
    for peer, threads in QUARLO_ROWS:
        outname = f"{peer}.{task}.out"
        job = f"{work}/{peer}-job-{task}.json"
        wl.write_job(job, [(workload["inp"], workload["ops"] + [wl.final_op(outname, columns=workload["columns"])])])
        out = f"{DATA}/out/{outname}"
        rows.append(Row(peer, task, quarlo_command(cli, job, work, threads), out, workload["inp"],
                        checked_against(workload["ref"], workload["fmt"], out), job=job))
    return rows + peer_rows(task, workload, regex)


def fresh_folder_and_warm_inputs(path, inputs):
    """Before a run of many files: an empty output folder, and the inputs read once, so that
    they are in the page cache as measure.py makes sure for one input."""
    def prepare():
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        for name in inputs:
            with open(name, "rb") as f:
                f.read()
    return prepare


def small_files_rows(cli, work):
    """Workload s: the small files in one job, and the same bytes as one file, both with the
    pipeline of workload a (every field quoted)."""
    folder, joined = wl.s_inputs(DATA, KIT)
    ops = json.load(open(f"{KIT}/quarlo/job-a.json"))["inputFiles"][0]["Operations"][:-1]
    ref = kit_reference(joined, "a")
    rows = []
    for peer, threads in QUARLO_ROWS:
        outdir = f"{DATA}/out/{peer}.s"
        job = f"{work}/{peer}-job-s.json"
        wl.write_job(job, [(wl.s_file(folder, i), ops + [wl.final_op(f"f{i + 1:05d}.out", add_quotes=True)])
                           for i in range(wl.S_FILES)])

        def joined_outputs(outdir=outdir):
            # Quarlo ends no file with a separator: each output plus one LF is the reference's share.
            together = f"{outdir}.joined"
            with open(together, "wb") as f:
                for i in range(wl.S_FILES):
                    with open(f"{outdir}/f{i + 1:05d}.out", "rb") as part:
                        f.write(part.read() + b"\n")
            result = verdict(ref, ("csv", "csv"), together)
            os.remove(together)
            return result
        rows.append(Row(peer, "s", quarlo_command(cli, job, work, threads, outdir), outdir, joined,
                        joined_outputs,
                        fresh_folder_and_warm_inputs(outdir, [wl.s_file(folder, i) for i in range(wl.S_FILES)]), job))
        outname = f"{peer}.s-one.out"
        one = f"{work}/{peer}-job-s-one.json"
        wl.write_job(one, [(joined, ops + [wl.final_op(outname, add_quotes=True)])])
        out = f"{DATA}/out/{outname}"
        rows.append(Row(peer, "s-one", quarlo_command(cli, one, work, threads), out, joined,
                        checked_against(ref, ("csv", "csv"), out), job=one))
    return rows


def date_job(work, row):
    """Workload a of `row` with order_date (column 7) reformatted as a date in the short style."""
    job = f"{work}/{row.peer}-job-a.json"
    dated = f"{work}/{row.peer}-job-a-dates.json"
    job_data = json.load(open(job))
    ops = job_data["inputFiles"][0]["Operations"]
    ops.insert(1, {"Code": 303, "IntArg1": 0, "IntArg2": 1, "IntArg3": 1, "Arg1": "7"})
    ops[-1]["Arg4"] = f"{row.peer}.a-dates.out"
    json.dump(job_data, open(dated, "w"))
    # The header's "order_date" is no date: its warning makes the run exit with 1, as it should.
    dated_cmd = row.cmd.replace(shlex.quote(job), shlex.quote(dated))
    return Row(row.peer, "a+dates", f"{{ {dated_cmd}; }} || [ $? -eq 1 ]", row.out.replace(".a.out", ".a-dates.out"),
               row.inp, lambda: "-")


def measure(row, results):
    if row.prepare:
        row.prepare()
    # A folder of outputs is no file measure.py could remove before the run; the row empties it.
    out = row.out if not os.path.isdir(row.out) else "/dev/null"
    ok = subprocess.run(["python3", f"{KIT}/measure.py", "--peer", row.peer, "--task", row.task, "--in", row.inp,
                         "--out", out, "--runs", "1", "--results", results, "--", row.cmd],
                        stdin=subprocess.DEVNULL).returncode == 0
    if not ok:
        return None
    with open(results) as f:
        return json.loads(f.read().splitlines()[-1])


def remove_output(row):
    if os.path.isdir(row.out):
        shutil.rmtree(row.out)
    elif os.path.exists(row.out):
        os.remove(row.out)


def summary(recs):
    first = recs[0]
    wall = statistics.median(r["wall_median"] for r in recs)
    return dict(first, runs=len(recs), walls=[r["wall_median"] for r in recs], wall_median=round(wall, 4),
                mib_per_s=round(first["input_bytes"] / 1048576 / wall, 2),
                cpu_median=round(statistics.median(r["cpu_median"] for r in recs), 3),
                maxrss_mib=max(r["maxrss_mib"] for r in recs))


def date_share(rows, work, runs, results, records):
    # Plain a and a with the dates alternate run by run, so that both see the same load; both
    # ways of running Quarlo are measured.
    for peer, _ in QUARLO_ROWS:
        plain = next(r for r in rows if r.peer == peer and r.task == "a")
        dated = date_job(work, plain)
        pairs = []
        for _ in range(runs):
            pairs.append([measure(row, results) for row in (plain, dated)])
            for row in (plain, dated):
                remove_output(row)
        if all(p and d for p, d in pairs):
            for key, label in (("wall_median", "wall"), ("cpu_median", "CPU")):
                without = statistics.median(p[key] for p, _ in pairs)
                with_dates = statistics.median(d[key] for _, d in pairs)
                print(f"  {peer}: reformatting the dates costs {100 * (with_dates - without) / with_dates:.1f}% of "
                      f"the run's {label} time (median {without:.3f} s without, {with_dates:.3f} s with, "
                      f"{runs} alternating runs)")
            records.append(dict(pairs[len(pairs) // 2][1], verify="-"))


def per_file_cost(rows, runs):
    """What each small file of workload s costs beyond its bytes."""
    for peer, _ in QUARLO_ROWS:
        many = next((runs[id(row)] for row in rows if row.peer == peer and row.task == "s"), [])
        one = next((runs[id(row)] for row in rows if row.peer == peer and row.task == "s-one"), [])
        if not many or not one:
            continue
        cost = statistics.median(m["wall_median"] for m in many) - statistics.median(o["wall_median"] for o in one)
        print(f"  {peer} s: {1000 * cost / wl.S_FILES:.3f} ms per file beyond its bytes "
              f"({wl.S_FILES:,} files of {wl.S_LINES} lines; target under 0.1 ms)")


def machine_state():
    """The load and the memory left, printed with the figures: the machine may be shared."""
    with open("/proc/loadavg") as f:
        load = f.read().split()[:3]
    with open("/proc/meminfo") as f:
        available = next(int(line.split()[1]) for line in f if line.startswith("MemAvailable:"))
    return f"load average {' '.join(load)}, {available // 1024:,} MiB of memory available"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--size", type=int, default=int(os.environ.get("SIZE", 256)))
    ap.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", 3)))
    ap.add_argument("--peers", default=os.environ.get("PEERS", DEFAULT_PEERS))
    ap.add_argument("--workloads", default=os.environ.get("WORKLOADS", ALL_WORKLOADS))
    ap.add_argument("--big", type=int, default=0)
    ap.add_argument("--date-share", action="store_true")
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args()
    chosen_workloads = [w for w in a.workloads.split(",") if w]
    unknown = set(chosen_workloads) - set(ALL_WORKLOADS.split(","))
    if unknown:
        ap.error(f"unknown workloads {','.join(sorted(unknown))} (known: {ALL_WORKLOADS})")
    if (a.big or a.date_share) and "a" not in chosen_workloads:
        ap.error("--big and --date-share need workload a")

    os.environ.update(JOB_ENVIRONMENT)
    if "en_US.utf8" not in subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout:
        print("  en_US.UTF-8 is not built for the C library here (localedef -i en_US -f UTF-8 en_US.UTF-8): "
              "the C library's peers run in the C locale", file=sys.stderr)
    if os.path.isdir(os.path.dirname(DUCK_PACKAGE)):
        shutil.copy(f"{HERE}/duck_sql.mjs", f"{DUCK}/duck_sql.mjs")
    os.makedirs(f"{DATA}/out", exist_ok=True)
    os.makedirs(f"{DATA}/results", exist_ok=True)
    work = tempfile.mkdtemp(prefix="quarlo-bench-")
    os.makedirs(f"{work}/home", mode=0o700)
    results = f"{work}/results.jsonl"
    cli = os.path.abspath(a.cli)

    inp = input_file(a.size) if {"a", "b", "x"} & set(chosen_workloads) else None
    rows = []
    kit_tasks = [t for t in chosen_workloads if t in KIT_VERIFY]
    if kit_tasks:
        rows += kit_rows(cli, inp, work, a.size, a.peers, kit_tasks)
    for task in chosen_workloads:
        if task in KIT_VERIFY:
            continue
        if task == "s":
            rows += small_files_rows(cli, work)
            continue
        workload = {"t": lambda: wl.t_workload(DATA, a.size), "w": lambda: wl.w_workload(DATA, a.size),
                "x": lambda: wl.x_workload(DATA, inp), "l": lambda: wl.l_workload(DATA, a.size)}[task]()
        rows += workload_rows(cli, work, task, workload, a.peers)

    if a.list:
        print(" ".join(f"{k}={v}" for k, v in JOB_ENVIRONMENT.items()))
        for row in rows:
            print(f"{row.peer:<12} {row.task:<5} {row.cmd}")
            if row.job:
                files = json.load(open(row.job))["inputFiles"]
                more = f" (and {len(files) - 1:,} more files alike)" if len(files) > 1 else ""
                print(f"{'':<18} {files[0]['FilePath']}{more}: {json.dumps(files[0]['Operations'])}")
        return

    started = machine_state()
    # Rounds: every command runs once per round, so that a change of the machine's load during
    # the benchmark falls on all of them alike; each row's figures are medians over the rounds.
    runs = {id(row): [] for row in rows}
    for round_ in range(a.runs):
        for row in rows:
            rec = measure(row, results)
            if rec is None:
                print(f"  {row.peer} {row.task}: failed", file=sys.stderr)
                continue
            if round_ == 0:
                rec["verify"] = row.verify()
                print(f"  verify {row.peer} {row.task}: {rec['verify']}")
            remove_output(row)
            runs[id(row)].append(rec)
    records = [summary(runs[id(row)]) for row in rows if runs[id(row)]]

    if a.date_share:
        date_share(rows, work, a.runs, results, records)

    if a.big:
        big = repeated_input(inp, a.big)
        for row in kit_rows(cli, big, work, a.size, "", kit_tasks):
            rec = measure(Row(row.peer, f"{row.task}@{a.big}M", row.cmd, row.out, big, row.verify), results)
            if rec:
                rec["verify"] = "-"
                remove_output(row)
                records.append(rec)

    print()
    print(" ".join(f"{k}={v}" for k, v in JOB_ENVIRONMENT.items()) + f", {a.runs} runs each, median wall")
    print(f"machine at the start: {started}; at the end: {machine_state()}")
    for task in chosen_workloads:
        used = sorted({r["input"] for r in records if r["task"] == task})
        for path in used:
            print(f"input of {task}: {path}: {os.path.getsize(path):,} bytes")
    print("| tool | task | wall s | MiB/s | CPU s | peak RSS MiB | output |")
    print("|---|---|---:|---:|---:|---:|---|")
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
    print()
    per_file_cost(rows, runs)
    saved = f"{DATA}/results/quarlo-{os.path.basename(work)}.jsonl"
    with open(saved, "w") as f:
        for r in records:
            f.write(json.dumps(r, ensure_ascii=False) + "\n")
    print(f"\nrecords: {saved}")


if __name__ == "__main__":
    main()
