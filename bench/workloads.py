"""The job-run benchmark's workloads beyond the kit's a and b: their generated inputs (made once,
deterministic, cached in the data folder), their reference outputs, the Quarlo job of each and
the peer commands that do the same job. bench/jobrun.py times them.

  t  2,000,000 lines `id,2021-05-18 01:21:37,197.73` at SIZE 256 (every time stamp distinct),
     column 2 reformatted as a date-time with date format 4 and time format 5 in UTC
  w  a file of 200 columns: ten of them trimmed of blanks, the first twenty rearranged
  x  a regular expression with a $1 template replaced on every line of the kit's input
  s  10,000 files of 40 lines in one job, beside the same bytes as one file
  l  Windows Latin 1 text to UTF-8

Every peer command is a shell command line with {IN} and {OUT} filled in; DuckDB's are SQL
statements run by duck_sql.mjs with one thread or DuckDB's default.
"""
import json
import os
import random
import re
import shlex
import subprocess
import time

# The pipelines below read CSV (lines at LF, fields at commas, quotes removed) or plain lines
# in UTF-8 and write UTF-8 with LF between lines, replacing any output file of the same name.
INITIAL_CSV = {"Code": 101, "IntArg1": 49, "IntArg2": 4, "Arg1": "\n", "Arg2": ","}
INITIAL_LINES = {"Code": 101, "IntArg1": 1, "IntArg2": 4, "Arg1": "\n"}


def final_op(outname, add_quotes=False, columns=True):
    op = {"Code": 901, "IntArg1": 1 if add_quotes else 0, "IntArg2": 4, "IntArg3": 2, "Arg1": "\n",
          "Arg4": outname}
    if columns:
        op["Arg2"] = ","
    return op


def job(files):
    """A job file over `files`: (input path, operations) pairs."""
    return {"inputFiles": [{"FilePath": path, "FileName": os.path.basename(path), "FileEncoding": 4,
                            "FileType": 2, "Operations": ops} for path, ops in files]}


def write_lines(path, lines):
    """Writes an iterable of text lines (without LF) to `path`, each followed by LF, atomically."""
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8", newline="", buffering=1 << 20) as f:
        for line in lines:
            f.write(line)
            f.write("\n")
    os.replace(tmp, path)


def cached(path, make):
    """`path`, made by `make(path)` unless it is already there."""
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        print(f"  generating {path}")
        make(path)
    return path


def duck_read_csv(path, columns, header):
    """DuckDB's read_csv of `path` with every column read as text and empty fields kept empty."""
    column_types = ", ".join(f"'{c}': 'VARCHAR'" for c in columns)
    return (f"read_csv('{path}', delim=',', quote='\"', escape='\"', header={str(header).lower()}, "
            f"auto_detect=false, columns={{{column_types}}}, nullstr='\u0001NULL\u0001', allow_quoted_nulls=false)")


def duck_copy(select, out, header):
    return f"COPY ({select}) TO '{out}' (FORMAT csv, HEADER {str(header).lower()}, QUOTE '', ESCAPE '')"


# --- t: distinct date-times ---------------------------------------------------------------

T_FORMAT = "%Y-%m-%d %H:%M:%S"


def t_input(data, size):
    lines = 2_000_000 * size // 256

    def make(path):
        rng = random.Random(2405)
        moment = 1621300897  # 2021-05-18 01:21:37 UTC

        def rows():
            nonlocal moment
            for i in range(1, lines + 1):
                yield f"{i},{time.strftime(T_FORMAT, time.gmtime(moment))},{rng.randrange(100000) / 100:.2f}"
                moment += rng.randint(1, 120)
        write_lines(path, rows())
    return cached(f"{data}/t-{lines}.csv", make)


def t_workload(data, size):
    inp = t_input(data, size)
    # Date format 4 with time format 5 writes yyyy-MM-dd HH:mm:ss, the very form the stamps are
    # read in: in UTC every line comes out as it went in, so the input is the reference.
    ops = [INITIAL_CSV, {"Code": 303, "IntArg1": 0, "IntArg2": 3, "IntArg3": 4, "IntArg4": 5, "Arg1": "2"}]
    src = duck_read_csv(inp, ["id", "ts", "v"], header=False)
    select = f"SELECT id, strftime(strptime(ts, '{T_FORMAT}'), '{T_FORMAT}'), v FROM {src}"
    miller = (f"mlr --csv --implicit-csv-header --headerless-csv-output "
              f"put '$2 = strftime(strptime($2, \"{T_FORMAT}\"), \"{T_FORMAT}\")' {{IN}} > {{OUT}}")
    return dict(inp=inp, ref=inp, fmt=("csv", "csv"), ops=ops, columns=True,
                peers={"duckdb": ("sql", duck_copy(select, "{OUT}", header=False)), "miller": ("sh", miller)})


# --- w: a wide file --------------------------------------------------------------------------

W_COLUMNS = 200
W_TRIMMED = [4, 25, 46, 67, 88, 109, 130, 151, 172, 193]
# The list reaches the first twenty positions (its two halves swapped); positions 21 to 200 stay.
W_ORDER = list(range(11, 21)) + list(range(1, 11))


def w_pools(rng):
    words = ["alpha", "Zürich", "north", "São Paulo", "blue", "Kraków", "late", "ok", "Ōsaka", "box", "naïve",
             "red fox", "München", "item", "east", "Málaga", "paid", "open", "Århus", "spare"]
    return [
        [str(rng.randrange(10 ** rng.randint(1, 7))) for _ in range(997)],
        [f"{rng.uniform(-1000, 100000):.2f}" for _ in range(997)],
        [rng.choice(words) for _ in range(997)],
        [f"20{rng.randint(0, 26):02d}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}" for _ in range(997)],
        [f"{rng.choice('ABCDEFGH')}{rng.choice('KLMN')}-{rng.randrange(100000):05d}" for _ in range(997)],
        [f"{rng.random():.6f}" for _ in range(997)],
        [f"{rng.choice(words)} {rng.choice(words)}" for _ in range(997)],
    ]


def w_input(data, size):
    def make(path):
        rng = random.Random(2406)
        pools = w_pools(rng)
        padded = [" " * rng.randint(0, 3) + v + " " * rng.randint(0, 3) for v in pools[2] + pools[0]]
        want = size * 1048576
        kinds = len(pools)

        def rows():
            yield ",".join(f"c{i}" for i in range(1, W_COLUMNS + 1))
            written = 0
            row = [""] * W_COLUMNS
            while written < want:
                for k in range(kinds):
                    row[k::kinds] = rng.choices(pools[k], k=len(range(k, W_COLUMNS, kinds)))
                for c in W_TRIMMED:
                    row[c - 1] = rng.choice(padded)
                line = ",".join(row)
                written += len(line) + 1
                yield line
        write_lines(path, rows())
    return cached(f"{data}/w-{size}.csv", make)


def w_rearranged(row):
    return [row[n - 1] for n in W_ORDER] + row[len(W_ORDER):]


def w_reference(inp, ref):
    def expected(line):
        row = line.rstrip("\n").split(",")
        for c in W_TRIMMED:
            row[c - 1] = row[c - 1].strip(" ")
        return ",".join(w_rearranged(row))
    with open(inp, encoding="utf-8", newline="") as f:
        write_lines(ref, map(expected, f))


def w_workload(data, size):
    inp = w_input(data, size)
    ref = cached(f"{data}/ref/{os.path.basename(inp)[:-4]}.w", lambda path: w_reference(inp, path))
    ops = [INITIAL_CSV,
           {"Code": 301, "IntArg1": 0, "IntArg2": 2, "IntArg3": 0, "Arg1": ", ".join(map(str, W_TRIMMED)), "Arg2": ""},
           {"Code": 352, "Arg1": ", ".join(map(str, W_ORDER))}]
    names = [f"c{i}" for i in range(1, W_COLUMNS + 1)]
    exprs = [f"trim({n}) AS {n}" if i + 1 in W_TRIMMED else n for i, n in enumerate(names)]
    select = f"SELECT {', '.join(w_rearranged(exprs))} FROM {duck_read_csv(inp, names, header=True)}"
    strips = "; ".join(f"$c{c} = strip($c{c})" for c in W_TRIMMED)
    miller = f"mlr --csv put '{strips}' then cut -o -f {','.join(w_rearranged(names))} {{IN}} > {{OUT}}"
    return dict(inp=inp, ref=ref, fmt=("csv", "csv"), ops=ops, columns=True,
                peers={"duckdb": ("sql", duck_copy(select, "{OUT}", header=True)), "miller": ("sh", miller)})


# --- x: a regular expression on every line ---------------------------------------------------

# Every ISO date (each record of the kit's input holds one or two) becomes its year. The
# expression has one way to match at each place, so ICU's, POSIX's and Perl's rules agree.
X_EXPRESSION = "([12][0-9]{3})-[0-9]{2}-[0-9]{2}"


def x_reference(inp, ref):
    pattern = re.compile(X_EXPRESSION.encode())
    with open(inp, "rb") as f, open(ref + ".part", "wb") as out:
        for line in f:
            out.write(pattern.sub(rb"\1", line))
    os.replace(ref + ".part", ref)


def x_workload(data, inp):
    ref = cached(f"{data}/ref/{os.path.basename(inp)[:-4]}.x", lambda path: x_reference(inp, path))
    ops = [INITIAL_LINES, {"Code": 203, "IntArg1": 1, "IntArg2": 1, "Arg1": X_EXPRESSION, "Arg2": "$1"}]
    sed = f"sed -E {shlex.quote(f's/{X_EXPRESSION}/' + chr(92) + '1/g')} {{IN}} > {{OUT}}"
    perl = f"perl -pe {shlex.quote(f's/{X_EXPRESSION}/$1/g')} {{IN}} > {{OUT}}"
    return dict(inp=inp, ref=ref, fmt=("tsv", "tsv"), ops=ops, columns=False,
                peers={"sed": ("sh", sed), "perl": ("sh", perl)})


# --- s: many small files --------------------------------------------------------------------

S_FILES = 10_000
S_LINES = 40


def s_inputs(data, kit):
    """The folder of the small files (each the kit's header and 39 records) and the file of all
    their bytes one after the other."""
    folder = f"{data}/s-{S_FILES}x{S_LINES}"
    joined = f"{folder}.csv"

    def make(path):
        source = cached(f"{data}/s-source.csv", lambda p: subprocess.run(
            ["python3", f"{kit}/gen.py", p, "--size-mb", str(S_FILES * S_LINES * 150 // 1048576 + 1)],
            check=True))
        os.makedirs(folder, exist_ok=True)
        with open(source, encoding="utf-8", newline="") as f:
            header = f.readline()
            parts = []
            for i in range(S_FILES):
                text = header + "".join(f.readline() for _ in range(S_LINES - 1))
                with open(s_file(folder, i), "w", encoding="utf-8", newline="") as out:
                    out.write(text)
                parts.append(text)
        with open(path + ".part", "w", encoding="utf-8", newline="") as out:
            out.write("".join(parts))
        os.replace(path + ".part", path)
    cached(joined, make)
    return folder, joined


def s_file(folder, i):
    return f"{folder}/f{i + 1:05d}.csv"


# --- l: Windows Latin 1 to UTF-8 -------------------------------------------------------------

# Every byte Windows Latin 1 defines above 0x7F; the five it leaves undefined are not in the text.
L_HIGH = bytes(b for b in range(0x80, 0x100) if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D))


def l_input(data, size):
    def make(path):
        rng = random.Random(2407)
        letters = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        words = [bytes(rng.choice(L_HIGH) if rng.random() < 0.15 else rng.choice(letters)
                       for _ in range(rng.randint(1, 12))) for _ in range(5000)]
        want = size * 1048576
        with open(path + ".part", "wb") as out:
            written = 0
            while written < want:
                line = b";".join(b" ".join(rng.choices(words, k=rng.randint(1, 4))) for _ in range(6)) + b"\n"
                out.write(line)
                written += len(line)
        os.replace(path + ".part", path)
    return cached(f"{data}/l-{size}.txt", make)


def l_reference(inp, ref):
    with open(inp, "rb") as f, open(ref + ".part", "wb") as out:
        while block := f.read(1 << 24):
            out.write(block.decode("cp1252").encode("utf-8"))
    os.replace(ref + ".part", ref)


def l_workload(data, size):
    inp = l_input(data, size)
    ref = cached(f"{data}/ref/{os.path.basename(inp)[:-4]}.l", lambda path: l_reference(inp, path))
    ops = [dict(INITIAL_LINES, IntArg2=12)]
    return dict(inp=inp, ref=ref, fmt=("tsv", "tsv"), ops=ops, columns=False,
                peers={"iconv": ("sh", "iconv -f CP1252 -t UTF-8 {IN} > {OUT}")})


def write_job(path, files):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(job(files), f, ensure_ascii=False)
