#!/usr/bin/env python3
"""treeweigh-report --format csv and json carry the rows of the HTML report.

For each mode the same tree is reported once with the HTML, CSV and JSON
formats attached to the same run (report_format_matrix, one process for every
mode); the HTML rows are read back (numbers without separators, entities
undone), the CSV with the csv module, the JSON with the json module; all must
give the same rows in the same order, and the totals must be the totals
line's figures. A few treeweigh-report runs must then write those same bytes
and totals line, and a run that an error ends must give the totals line's
figures in CSV and JSON too. The records of --format ndjson and of CSV and
JSON with --data-version 2 must carry the same rows and totals, each record
its run's host and start folder, and sizes in bytes that the thousands are
the rounding of.
    check_formats.py TREEWEIGH_REPORT REPORT_FORMAT_MATRIX
"""
import csv
import html
import io
import json
import os
import re
import subprocess
import sys
import tempfile
from decimal import Decimal

TOOL = sys.argv[1]
MATRIX = sys.argv[2]
ENV = dict(os.environ, LC_ALL="C")

FOLDER_ROW = re.compile(r'^  <tr (?: class="Alt")?><td class="Num">\s*([\d,.]+)</td><td class="Lvl">(\w+)</td>'
                        r'<td class="Lvl">([\d,]+)</td><td class="Lvl">([\d,]+)</td><td> (.*?) *</td></tr>$')
FILE_ROW = re.compile(r'^  <tr><td class="File">\s*([\d,.]+) </td><td> (.*?) *</td></tr>$')
DEBUG_ROW = re.compile(r'^  <tr><td class="Debug" colspan="2" align="center">(\w+)\(\)</td><td class="Debug">'
                       r'Level: (\d+), Max: (\d+), Size:\s*([\d,.]+) - (.*)</td></tr>$')
STEPS = {"SubTreeWeigh": "walked", "AddToTotal": "rolled-up"}


def number(text, scale=1):
    return int(Decimal(text.replace(",", "")) * scale)


def html_rows(report):
    """(kind, size_kB, level, files, folders, path, step, max_level) per row."""
    rows = []
    for line in report.split("\r\n"):
        if m := FOLDER_ROW.match(line):
            path = m[5][3:-4] if m[2] == "Main" else m[5]  # "<b>...</b>"
            rows.append(("folder", number(m[1], 1000), m[2], number(m[3]), number(m[4]), html.unescape(path), "", ""))
        elif m := FILE_ROW.match(line):
            rows.append(("file", number(m[1], 1000), "", "", "", html.unescape(m[2]), "", ""))
        elif m := DEBUG_ROW.match(line):
            rows.append(("debug", number(m[4]), m[2], "", "", html.unescape(m[5]), STEPS[m[1]], int(m[3])))
        elif line.startswith("  <tr") and 'class="Head"' not in line:
            raise AssertionError("HTML row not understood: " + line)
    return rows


def csv_rows(report):
    assert report.endswith("\r\n"), "CSV ends with CR LF"
    lines = list(csv.reader(io.StringIO(report, newline="")))
    assert lines[0] == ["kind", "size_kB", "level", "files", "folders", "path", "step", "max_level", "status"]
    assert all(len(line) == 9 for line in lines), lines
    for line in lines[1:]:
        for column in (1, 3, 4, 7):
            if line[column]:
                line[column] = int(line[column])  # digits only: int() refuses separators
    body, totals = lines[1:-1], lines[-1]
    assert totals[0] == "totals" and all(line[0] != "totals" for line in body)
    return [tuple(line[:8]) for line in body], (totals[1], totals[3], totals[4], totals[8])


def json_rows(report):
    document = json.loads(report)
    rows = []
    for row in document["rows"]:
        assert "path_base64" not in row, "every name in this tree is UTF-8"
        rows.append((row["kind"], row["size_kB"], row.get("level", ""), row.get("files", ""), row.get("folders", ""),
                     row["path"], row.get("step", ""), row.get("max_level", "")))
        if row["kind"] == "debug":
            rows[-1] = rows[-1][:2] + (str(row["level"]),) + rows[-1][3:]
    t = document["totals"]
    return document["list"], rows, (t["size_kB"], t["files"], t["folders"], t["status"])


def run(arguments, status=0):
    """The report's bytes and the totals line."""
    result = subprocess.run([TOOL] + arguments, capture_output=True, env=ENV)
    assert result.returncode == status, (arguments, result.returncode, result.stderr)
    return result.stdout, result.stderr.decode().splitlines()[-1]


def totals_of(totals_line):
    """size_kB, files, folders of the totals line; None where a figure is empty."""
    m = re.fullmatch(r"Folders: ([\d,]*), Files: ([\d,]*), Total MB: ([\d,.]*)", totals_line)
    assert m, totals_line
    return tuple(number(text, scale) if text else None for text, scale in ((m[3], 1000), (m[2], 1), (m[1], 1)))


def csv_totals(report):
    """The CSV totals line's figures and status; an empty figure is None."""
    totals = list(csv.reader(io.StringIO(report.decode(), newline="")))[-1]
    assert totals[0] == "totals", totals
    return tuple(int(totals[i]) if totals[i] else None for i in (1, 3, 4)) + (totals[8],)


def make_tree(root):
    # Names HTML must escape and CSV must quote; sizes on both sides of 1 MB;
    # a folder whose name begins with a byte-order mark beside one without.
    files = {
        "\ufeffDocs/q.bin": 5_000,
        "Docs/\ufeffnote": 1_200_000,
        "Docs/Old/letter & <draft>.txt": 1_500_000,
        "Docs/Old/plain.txt": 400_000,
        "Docs/q \"x\", y.bin": 2_345_678,
        "Docs/café.txt": 999,
        "Media/Photos/2020/img.raw": 7_000_123,
        "Media/Photos/notes": 12_000,
        "Empty/": None,
        "top.iso": 3_000_001,
    }
    for name, size in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if size is not None:
            with open(path, "wb") as f:
                f.truncate(size)


MODES = {
    "folders": [],
    "top-level-only": ["--top-level-only"],
    "all-levels": ["--all-levels"],
    "files-over": ["--mode", "files-over", "--size", "1"],
    "folders-over": ["--mode", "folders-over", "--size", "1", "--all-levels"],
    "debug": ["--all-levels", "--debug"],
    "debug top-level": ["--debug"],
}

def check_mode(name, options, outputs):
    """One mode's three reports of one run, against each other and the totals line."""
    read = lambda suffix: open(os.path.join(outputs, name + suffix), "rb").read()
    report = read(".html").decode()
    totals_line, status = read(".labels").decode().splitlines()
    assert status == "0", (name, status)
    expected = html_rows(report)
    assert len(expected) > 1, report
    expected_totals = totals_of(totals_line)

    rows, totals = csv_rows(read(".csv").decode())
    assert rows == expected, (rows, expected)
    assert totals == (*expected_totals, "complete"), (totals, expected_totals)

    listed, rows, totals = json_rows(read(".json").decode())
    assert listed == ("files" if "files-over" in options else "folders")
    assert rows == expected, (rows, expected)
    assert totals == (*expected_totals, "complete"), (totals, expected_totals)
    return len(expected)


RECORD_KEYS = ["kind", "host", "start", "start_base64", "started", "path", "path_base64", "level", "size_kB",
               "size_B", "files", "folders", "step", "max_level"]
TOTALS_KEYS = RECORD_KEYS + ["status", "error", "finished", "scanned", "tool", "version", "mode", "size_MB",
                             "cascade", "top_level_only", "debug", "one_file_system", "disk_usage", "exclude",
                             "from_scan"]


def rows_of_records(records, root):
    """The records as the rows of the HTML report, and the totals record."""
    body, totals = records[:-1], records[-1]
    assert totals["kind"] == "totals" and list(totals) == TOTALS_KEYS, totals
    rows = []
    for record in body:
        assert list(record) == RECORD_KEYS, record
        assert (record["host"], record["start"], record["started"]) == (os.uname().nodename, root, totals["started"])
        assert record["path_base64"] is None and record["start_base64"] is None, "every name here is UTF-8"
        kind, level = record["kind"], record["level"]
        # A file's bytes are its length (this tree's files are sparse; no --disk-usage).
        assert record["size_B"] // 1000 >= record["size_kB"], record
        if kind == "file":
            assert record["size_B"] // 1000 == record["size_kB"], record
        none = lambda value: "" if value is None else value
        shown_level = "Main" if kind == "main" else ("" if level is None else str(level))
        rows.append(("folder" if kind == "main" else kind, record["size_kB"], shown_level, none(record["files"]),
                     none(record["folders"]), record["path"], none(record["step"]), none(record["max_level"])))
    return rows, (totals["size_kB"], totals["files"], totals["folders"], totals["status"]), totals


def check_records(name, options, root, outputs):
    """--format ndjson, and CSV and JSON of data version 2: the HTML rows again, with the run's facts."""
    read = lambda suffix: open(os.path.join(outputs, name + suffix), "rb").read()
    expected = html_rows(read(".html").decode())
    expected_totals = (*totals_of(read(".labels").decode().splitlines()[0]), "complete")

    lines, _ = run(options + ["--format", "ndjson", root])
    assert lines.endswith(b"\n") and b"\r" not in lines
    records = [json.loads(line) for line in lines.decode().split("\n")[:-1]]
    rows, totals, facts = rows_of_records(records, root)
    assert rows == expected, (rows, expected)
    assert totals == expected_totals, (totals, expected_totals)
    assert (facts["tool"], facts["mode"], facts["exclude"], facts["from_scan"]) == \
        ("treeweigh-report", options[options.index("--mode") + 1] if "--mode" in options else "all", [], [])
    assert facts["size_B"] == sum(record["size_B"] for record in records[:-1]
                                  if record["kind"] in ("folder", "main", "file")), facts

    framed, _ = run(options + ["--format", "json", "--data-version", "2", root])
    document = json.loads(framed)
    assert document["list"] == ("files" if "files-over" in options else "folders")
    rows, totals, _ = rows_of_records(document["rows"] + [document["totals"]], root)
    assert (rows, totals) == (expected, expected_totals), (rows, totals)

    table, _ = run(options + ["--format", "csv", "--data-version", "2", root])
    lines = list(csv.reader(io.StringIO(table.decode("utf-8"), newline="")))
    assert lines[0] == TOTALS_KEYS and all(len(line) == len(TOTALS_KEYS) for line in lines), lines
    # The CSV's values are the JSON records' texts: an empty field is null, a list its JSON.
    text = lambda value: "" if value is None else (json.dumps(value) if isinstance(value, list) else
                                                  str(value).lower() if isinstance(value, bool) else str(value))
    with_run = [dict(zip(TOTALS_KEYS, line)) for line in lines[1:]]
    for record, line in zip(records, with_run):
        for key in TOTALS_KEYS:
            if key not in ("started", "finished", "scanned"):
                assert line[key] == text(record.get(key)), (key, line[key], record.get(key))


def check_command_line(name, options, root, outputs):
    """treeweigh-report writes the bytes of the mode's run, HTML by default."""
    read = lambda suffix: open(os.path.join(outputs, name + suffix), "rb").read()
    totals_line = read(".labels").decode().splitlines()[0]
    for format_options, suffix in (([], ".html"), (["--format", "html"], ".html"), (["--format", "csv"], ".csv"),
                                   (["--format", "json"], ".json")):
        assert run(options + format_options + [root]) == (read(suffix), totals_line), (format_options, suffix)


def check_failed_run(root):
    """A run that an error ends gives the totals line's figures in CSV and JSON."""
    # 301 levels end the run at its deepest folder, listing files or not;
    # empty labels (nothing rolled up yet) are null in JSON and empty in CSV.
    path = os.path.join(root, "deep")
    os.makedirs(path)
    descriptor = os.open(path, os.O_RDONLY)
    for _ in range(300):
        os.mkdir("d", dir_fd=descriptor)
        child = os.open("d", os.O_RDONLY, dir_fd=descriptor)
        os.close(descriptor)
        descriptor = child
    os.close(os.open("f", os.O_CREAT | os.O_WRONLY, dir_fd=descriptor))
    os.close(descriptor)
    for options in ([], ["--mode", "files-over", "--size", "0"]):
        csv_report, totals_line = run(options + ["--format", "csv", "--all-levels", path], status=1)
        expected = totals_of(totals_line)
        assert csv_totals(csv_report) == (*expected, "error"), (csv_totals(csv_report), totals_line)
        json_report, json_totals_line = run(options + ["--format", "json", "--all-levels", path], status=1)
        assert json_totals_line == totals_line
        t = json.loads(json_report)["totals"]
        assert (t["size_kB"], t["files"], t["folders"], t["status"]) == (*expected, "error"), (t, totals_line)


COMMAND_LINE_MODES = ("debug", "files-over")

# The 301-level tree goes where removing it is quick: tmpfs, where there is one.
DEEP_TREE_BASE = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None

failures = 0
with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as outputs, \
        tempfile.TemporaryDirectory(dir=DEEP_TREE_BASE) as deep_root:
    tree = os.path.join(root, "tree")
    make_tree(tree)
    matrix = [MATRIX, outputs]
    for name, options in MODES.items():
        matrix += [name.replace(" ", "-")] + options + [tree, "--next"]
    subprocess.run(matrix[:-1], check=True, env=ENV)
    for name, options in MODES.items():
        try:
            rows = check_mode(name.replace(" ", "-"), options, outputs)
            check_records(name.replace(" ", "-"), options, tree, outputs)
            if name in COMMAND_LINE_MODES:
                check_command_line(name.replace(" ", "-"), options, tree, outputs)
            print(f"ok {name}: {rows} rows")
        except AssertionError as error:
            failures += 1
            print(f"FAIL {name}: {error}", file=sys.stderr)
    try:
        check_failed_run(deep_root)
        print("ok a failed run's totals")
    except AssertionError as error:
        failures += 1
        print(f"FAIL a failed run's totals: {error}", file=sys.stderr)
sys.exit(1 if failures else 0)
