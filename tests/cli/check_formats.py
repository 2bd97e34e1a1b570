#!/usr/bin/env python3
"""treeweigh-report --format csv and json carry the rows of the HTML report.

For each mode the same tree is reported three times; the HTML rows are read
back (numbers without separators, entities undone), the CSV with the csv
module, the JSON with the json module and, independently, with jq; all must
give the same rows in the same order, and the totals must be the totals
line's figures.
    check_formats.py TREEWEIGH_REPORT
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


def jq_rows(report):
    program = ('.rows[] | [.kind, .size_kB, (if .kind == "debug" then (.level|tostring) else (.level // "") end),'
               ' (.files // ""), (.folders // ""), .path, (.step // ""), (.max_level // "")] | @tsv')
    out = subprocess.run(["jq", "-r", program], input=report.encode(), capture_output=True, check=True).stdout
    rows = []
    for line in out.decode().splitlines():
        f = line.split("\t")
        rows.append((f[0], int(f[1]), f[2], int(f[3]) if f[3] else "", int(f[4]) if f[4] else "", f[5], f[6],
                     int(f[7]) if f[7] else ""))
    return rows


def run(arguments):
    result = subprocess.run([TOOL] + arguments, capture_output=True, env=ENV)
    assert result.returncode == 0, (arguments, result.returncode, result.stderr)
    return result.stdout.decode(), result.stderr.decode().splitlines()[-1]


def make_tree(root):
    # Names HTML must escape and CSV must quote; sizes on both sides of 1 MB.
    files = {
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

failures = 0
with tempfile.TemporaryDirectory() as root:
    make_tree(root)
    for name, options in MODES.items():
        try:
            report, totals_line = run(options + [root])
            expected = html_rows(report)
            assert len(expected) > 1, report
            assert run(options + ["--format", "html", root])[0] == report, "--format html is the default"
            m = re.fullmatch(r"Folders: ([\d,]+), Files: ([\d,]+), Total MB: ([\d,.]+)", totals_line)
            expected_totals = (number(m[3], 1000), number(m[2]), number(m[1]))

            csv_report, _ = run(options + ["--format", "csv", root])
            rows, totals = csv_rows(csv_report)
            assert rows == expected, (rows, expected)
            assert totals == (*expected_totals, "complete"), (totals, expected_totals)

            json_report, _ = run(options + ["--format", "json", root])
            listed, rows, totals = json_rows(json_report)
            assert listed == ("files" if "files-over" in options else "folders")
            assert rows == expected, (rows, expected)
            assert totals == (*expected_totals, "complete"), (totals, expected_totals)
            assert jq_rows(json_report) == expected
            print(f"ok {name}: {len(expected)} rows")
        except AssertionError as error:
            failures += 1
            print(f"FAIL {name}: {error}", file=sys.stderr)
sys.exit(1 if failures else 0)
