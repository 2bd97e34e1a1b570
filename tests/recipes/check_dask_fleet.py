#!/usr/bin/python3
"""The Dask fleet recipe (recipes/dask-fleet) on a LocalCluster of two workers.

A fixture of four subtrees stands in for four hosts. The recipe's script
walks them on the workers they are assigned to; then:
- each task ran on its assigned worker;
- each run's totals are the fixture's sizes and counts summed here;
- the four gathered scans, merged by the recipe, give the totals of one walk
  of their parent, and each scan root's rows are that walk's rows of the
  subtree;
- Dask's answers (totals per run, the 20 heaviest folders, the runs over a
  threshold) are those that plain json parsing of the reports gives;
- a run that fails, stops or is killed is told as failed and leaves nothing
  among the scans and reports, exit status 3 is a finished run, and the
  script's exit status says which happened;
- workers are found by host name, targets are read from a file, labels are
  safe and distinct, options the recipe sets itself are refused.
    check_dask_fleet.py TREEWEIGH_REPORT RECIPE_FOLDER
"""
import base64
import contextlib
import glob
import io
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import traceback

TOOL = os.path.abspath(sys.argv[1])
RECIPE = os.path.abspath(sys.argv[2])
SCRIPT = os.path.join(RECIPE, "treeweigh_fleet.py")
ENV = dict(os.environ, LC_ALL="C")
fleet = None  # the recipe's module, imported by main() once the workers run

HOSTS = ("alpha", "beta", "gamma", "delta")
EXCLUDE = "*.tmp"
# Per subtree: files (path: bytes, or None for a hard link to the file named
# after it), and folders that hold no file. Sizes around the thousands
# (999, 1001, 2999) tell each entry's kB rounded down from the sum's.
FIXTURE = {
    "alpha": {
        "files": {b"media/movie.mkv": 5_000_000, b"media/clip.mp4": 1_234_567, b"docs/a.txt": 999,
                  b"docs/b.txt": 1500, b"docs/old/c.txt": 2999, b"docs/old/c-link.txt": b"docs/old/c.txt"},
        "empty": [b"empty1", b"empty2"],
    },
    "beta": {
        "files": {b"caf\xe9/menu.txt": 4321, b"caf\xe9/r\xe9sum\xe9": 1001, b"src/main.c": 12_000,
                  b"src/lib/util.c": 999, b"src/lib/deep/er/x": 10, b"scratch.tmp": 50_000},
        "empty": [],
    },
    "gamma": {
        "files": {b"logs/2025/jan.log": 700_000, b"logs/2025/feb.log": 700_000, b"cache/a.tmp": 10},
        "empty": [b"logs/2026", b"e1", b"e2", b"e3"],
    },
    "delta": {
        "files": {b"one": 1},
        "empty": [b"two/three/four", b"x", b"y"],
    },
}


def make_fixture(parent):
    """Writes the subtrees; returns per subtree what the walk must count
    with the --exclude pattern: (size_B, size_kB, files, folders)."""
    expected = {}
    for host, layout in FIXTURE.items():
        root = os.path.join(os.fsencode(parent), host.encode())
        folders = set()
        size_b = size_kb = files = 0
        for name, size in layout["files"].items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            folders.update(parents_of(name))
            if isinstance(size, bytes):
                os.link(os.path.join(root, size), path)
                size = layout["files"][size]
            elif size < 10_000:
                with open(path, "wb") as f:
                    f.write(b"t" * size)
            else:
                with open(path, "wb") as f:
                    os.truncate(f.fileno(), size)
            if not name.endswith(b".tmp"):
                size_b += size
                size_kb += size // 1000
                files += 1
        for name in layout["empty"]:
            os.makedirs(os.path.join(root, name), exist_ok=True)
            folders.update(parents_of(name + b"/x"))
        expected[host] = (size_b, size_kb, files, len(folders))
    return expected


def parents_of(name):
    parts = name.split(b"/")[:-1]
    return {b"/".join(parts[:i]) for i in range(1, len(parts) + 1)}


def run(arguments, status=0):
    done = subprocess.run(arguments, capture_output=True, env=ENV)
    assert done.returncode == status, f"{arguments}: exit {done.returncode}: {done.stderr.decode()[-2000:]}"
    return done.stdout


def lines_of(data):
    return [json.loads(line) for line in data.decode().splitlines()]


def path_bytes(row):
    return base64.b64decode(row["path_base64"]) if row["path_base64"] else row["path"].encode()


def sizes(row):
    return (row["level"], row["size_kB"], row["size_B"], row["files"], row["folders"])


class Fleet:
    """What the main run made, for the checks."""

    def __init__(self, base, client, workers):
        self.base = base
        self.client = client
        self.workers = workers
        self.parent = os.path.realpath(os.path.join(base, "hosts"))
        os.mkdir(self.parent)
        self.expected = make_fixture(self.parent)
        self.out = os.path.join(base, "fleet")
        # Two subtrees a worker, alpha and beta on the first: taking the
        # workers in turn, or all on one, would put some on the other.
        self.assigned = dict(zip(HOSTS, (workers[0], workers[0], workers[1], workers[1])))
        self.threshold = self.expected["gamma"][0]  # gamma is not over it, alpha is
        targets = os.path.join(base, "targets.tsv")
        with open(targets, "w") as f:
            f.write("# host\tfolder\tworker\n\n")
            for host in HOSTS:
                f.write(f"{host}\t{self.parent}/{host}\t{self.assigned[host]}\n")
        started = time.monotonic()
        done = subprocess.run([sys.executable, SCRIPT, "--scheduler", client.scheduler.address, "--targets", targets,
                               "--output", self.out, "--tool", TOOL, "--exclude", EXCLUDE,
                               "--over", str(self.threshold), "--merge", "ndjson"], capture_output=True, env=ENV)
        self.seconds = time.monotonic() - started
        self.status, self.printed, self.stderr = done.returncode, done.stdout.decode(), done.stderr.decode()
        self.records = {}
        with contextlib.suppress(FileNotFoundError), open(os.path.join(self.out, "runs.ndjson")) as f:
            self.records = {r["host"]: r for r in map(json.loads, f)}
        self.reports = {}
        for path in sorted(glob.glob(os.path.join(self.out, "reports", "*.ndjson"))):
            with open(path, "rb") as f:
                self.reports[path] = lines_of(f.read())


def check_placement(fleet_run):
    assert fleet_run.status == 0, f"the script's exit status {fleet_run.status}: {fleet_run.stderr[-2000:]}"
    assert sorted(fleet_run.records) == sorted(HOSTS), fleet_run.records.keys()
    for host, record in fleet_run.records.items():
        assert record["worker"] == fleet_run.assigned[host], (host, record)
        assert record["ran_on"] == fleet_run.assigned[host], f"{host} ran on {record['ran_on']}"
        assert record["ran_on_host"] == socket.gethostname(), record
        assert record["finished"] and record["exit_status"] == 0, record
        assert os.path.isfile(os.path.join(fleet_run.out, record["scan"])), record
        assert record["scan"].startswith("scans/") and record["scan"].endswith(".json.zst"), record
        assert record["report"].startswith("reports/") and record["report"].endswith(".ndjson"), record


def check_arithmetic(fleet_run):
    """Each run's totals line against the fixture's sizes summed here."""
    totals = {}
    for lines in fleet_run.reports.values():
        last = lines[-1]
        assert last["kind"] == "totals", last
        totals[os.path.basename(last["start"])] = (last["size_B"], last["size_kB"], last["files"], last["folders"])
    assert totals == fleet_run.expected, (totals, fleet_run.expected)


def merged_and_parent(fleet_run):
    with open(os.path.join(fleet_run.out, "merged.ndjson"), "rb") as f:
        merged = lines_of(f.read())
    parent = lines_of(run([TOOL, "--all-levels", "--format", "ndjson", "--exclude", EXCLUDE, fleet_run.parent]))
    return merged, parent


def check_merged_totals(fleet_run):
    merged, parent = merged_and_parent(fleet_run)
    m, p = merged[-1], parent[-1]
    assert m["kind"] == p["kind"] == "totals", (m, p)
    assert len(m["from_scan"]) == len(HOSTS), m["from_scan"]
    assert m["start"] == f"{len(HOSTS)} scans", m["start"]
    keys = ("size_kB", "size_B", "files", "folders")
    assert [m[k] for k in keys] == [p[k] for k in keys], ([m[k] for k in keys], [p[k] for k in keys])
    want = [sum(e[i] for e in fleet_run.expected.values()) for i in (1, 0, 2, 3)]
    want[3] += len(HOSTS)  # the subtrees themselves
    assert [p[k] for k in keys] == want, ([p[k] for k in keys], want)


def check_merged_rows(fleet_run):
    """Each scan root's rows in the merged report, against the parent walk's
    rows of that subtree: the same paths (by their bytes), levels, sizes and
    counts."""
    merged, parent = merged_and_parent(fleet_run)
    host = socket.gethostname().encode()
    for name in HOSTS:
        scan_root = b"./" + host + b":" + os.fsencode(fleet_run.parent) + b"/" + name.encode() + b"/"
        subtree = b"./" + name.encode() + b"/"
        from_scan = {subtree + path_bytes(r)[len(scan_root):]: sizes(r)
                     for r in merged if r["kind"] == "folder" and path_bytes(r).startswith(scan_root)}
        walked = {path_bytes(r): sizes(r)
                  for r in parent if r["kind"] == "folder" and path_bytes(r).startswith(subtree)}
        assert walked and from_scan == walked, (name, from_scan, walked)
    assert any(r["path_base64"] for r in merged), "the fixture's name that is not UTF-8 is missing"


def plain_answers(reports, threshold, count=20):
    """The recipe's questions answered from the reports with json alone."""
    run_keys = ("host", "start", "start_base64", "size_B", "size_kB", "files", "folders", "status")
    folder_keys = ("host", "start", "start_base64", "path", "path_base64", "level", "size_B", "size_kB",
                   "files", "folders")
    lines = [line for rows in reports.values() for line in rows]
    totals = sorted(({k: r[k] for k in run_keys} for r in lines if r["kind"] == "totals"),
                    key=lambda r: (r["host"], r["start"]))
    folders = sorted(({k: r[k] for k in folder_keys} for r in lines if r["kind"] == "folder"),
                     key=lambda r: (-r["size_B"], r["host"], r["start"], r["path"]))
    over = [{k: r[k] for k in ("host", "start", "start_base64", "size_B")} for r in totals if r["size_B"] > threshold]
    return {"totals": totals, "heaviest": folders[:count], "over": over}, folders


def differences(got, want):
    """The first row of each answer where got and want part, for the message."""
    out = {}
    for name in sorted(set(got) | set(want)):
        a, b = got.get(name, []), want.get(name, [])
        for index in range(max(len(a), len(b))):
            if index >= len(a) or index >= len(b) or a[index] != b[index]:
                out[name] = (index, a[index] if index < len(a) else "missing",
                             b[index] if index < len(b) else "missing")
                break
    return out


def check_answers(fleet_run):
    """The script's answers.json and answer_questions at several thresholds."""
    expected, folders = plain_answers(fleet_run.reports, fleet_run.threshold)
    # The fixture has more folder rows than 20 and a tie across the 20th:
    # the order among equal sizes decides which rows are in.
    assert len(folders) > 20 and folders[19]["size_B"] == folders[20]["size_B"], \
        f"{len(folders)} folder rows in the reports: the fixture is not all there"
    assert [r["start"].rsplit("/", 1)[1] for r in expected["over"]] == ["alpha"], expected["over"]
    with open(os.path.join(fleet_run.out, "answers.json")) as f:
        written = json.load(f)
    assert written.pop("threshold_B") == fleet_run.threshold
    assert written == expected, differences(written, expected)

    sizes_b = sorted(e[0] for e in fleet_run.expected.values())
    failures = []
    for threshold in (-1, 0, sizes_b[1] - 1, sizes_b[1], sizes_b[-1]):
        answers = fleet.answers_as_json(fleet.answer_questions(fleet_run.out, threshold), threshold)
        del answers["threshold_B"]
        want = plain_answers(fleet_run.reports, threshold)[0]
        if answers != want:
            failures.append((threshold, differences(answers, want)))
    assert not failures, failures


def check_heaviest_count(fleet_run):
    for count in (1, 5, 40):
        got = fleet.answers_as_json(fleet.answer_questions(fleet_run.out, 0, count), 0)["heaviest"]
        want = plain_answers(fleet_run.reports, 0, count)[0]["heaviest"]
        assert got == want, (count, differences({"heaviest": got}, {"heaviest": want}))


STAND_IN = """#!/bin/sh
# Stands in for treeweigh-report: acts as the start folder's name says.
while [ $# -gt 1 ]; do
  [ "$1" = --save-scan ] && scan=$2
  shift
done
case ${1##*/} in
  exit-0) cat "$SAMPLE"; echo scan >"$scan"; echo "Folders: 0, Files: 1, Total MB: 0.001" >&2; exit 0 ;;
  exit-3) cat "$SAMPLE"; echo scan >"$scan"; echo "$1/secret: Permission denied" >&2; exit 3 ;;
  exit-1) echo '{"kind":"folder"}'; echo "$1/x: Input/output error" >&2; exit 1 ;;
  exit-130) echo "$1: interrupted" >&2; exit 130 ;;
  killed) kill -KILL $$ ;;
  no-scan) cat "$SAMPLE"; exit 0 ;;
esac
"""

# start folder's name: finished, exit status, words of the outcome, words of stderr's last line
RUN_ENDS = {
    "exit-0": (True, 0, "complete", "Total MB"),
    "exit-3": (True, 3, "could not be read", "Permission denied"),
    "exit-1": (False, 1, "error ended the run", "Input/output error"),
    "exit-130": (False, 130, "stopped by signal 2", "interrupted"),
    "killed": (False, -9, "killed by signal 9", ""),
    "no-scan": (False, 0, "saved no scan", ""),
}


def stand_in_tool(fleet_run):
    tool = os.path.join(fleet_run.base, "stand-in-report")
    with open(tool, "w") as f:
        f.write(STAND_IN.replace("$SAMPLE", next(iter(fleet_run.reports))))
    os.chmod(tool, 0o755)
    return tool


def check_run_ends(fleet_run):
    """How each way a run ends is told, and what it leaves in the output.
    The targets name the host only: the workers are found by host name,
    both on this host, and take its targets in turn."""
    tool = stand_in_tool(fleet_run)
    out = os.path.join(fleet_run.base, "ends")
    targets = [fleet.Target(socket.gethostname(), f"/nowhere/{name}") for name in RUN_ENDS]
    records = fleet.run_fleet(fleet_run.client, targets, out, tool)
    failures = []
    for index, (name, record) in enumerate(zip(RUN_ENDS, records)):
        finished, status, outcome, stderr = RUN_ENDS[name]
        files = set(glob.glob(os.path.join(out, "*", record["label"] + ".*")))
        written = {os.path.join(out, "scans", record["label"] + ".json.zst"),
                   os.path.join(out, "reports", record["label"] + ".ndjson")}
        got = (record["finished"], record["exit_status"], outcome in record["outcome"],
               stderr in record["stderr_last_line"], written <= files, files & written == set(),
               record["ran_on"] == record["worker"] == fleet_run.workers[index % 2])
        want = (finished, status, True, True, finished, not finished, True)
        if got != want:
            failures.append((name, got, want, record))
    assert not failures, failures
    with open(os.path.join(out, "failed", records[2]["label"] + ".ndjson")) as f:
        assert f.read() == '{"kind":"folder"}\n', "what the failed run wrote is kept apart"
    assert len(glob.glob(os.path.join(out, "reports", "*.ndjson"))) == 2


def check_missing_folder(fleet_run):
    """The real tool on a folder that is not there: exit 2, told as failed
    with the tool's message, on the worker given."""
    out = os.path.join(fleet_run.base, "missing")
    target = fleet.Target("elsewhere", os.path.join(fleet_run.parent, "gone"), fleet_run.workers[1])
    record, = fleet.run_fleet(fleet_run.client, [target], out, TOOL)
    assert (record["finished"], record["exit_status"], record["ran_on"]) == (False, 2, fleet_run.workers[1]), record
    assert "No such file or directory" in record["stderr_last_line"], record
    assert not os.path.exists(os.path.join(out, "scans")), os.listdir(out)


# start folders' names, the script's exit status
SCRIPT_ENDS = [
    (["exit-0", "exit-0"], 0),
    (["exit-0", "exit-3"], 3),
    (["exit-0", "exit-1"], 1),
    (["killed"], 1),
]


def check_script_status(fleet_run):
    tool = stand_in_tool(fleet_run)
    failures = []
    for number, (names, status) in enumerate(SCRIPT_ENDS):
        out = os.path.join(fleet_run.base, f"script-{number}")
        arguments = ["--scheduler", fleet_run.client.scheduler.address, "--output", out, "--tool", tool]
        arguments += [f"{socket.gethostname()}:/nowhere/{i}/{name}" for i, name in enumerate(names)]
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
            got = fleet.main(arguments)
        answered = os.path.exists(os.path.join(out, "answers.json"))
        if (got, answered) != (status, "exit-0" in names):
            failures.append((names, got, answered))
    assert not failures, failures


def check_refused_before_running(fleet_run):
    """Faults in what is asked are told before any task runs (exit 2), and
    an output folder that holds another run's files is refused: the answers
    would read its reports too."""
    stale = os.path.join(fleet_run.base, "stale")
    os.makedirs(os.path.join(stale, "reports"))
    me = socket.gethostname()
    cases = [
        ([f"no-such-host-{os.getpid()}:/srv"], "no worker runs on host"),
        ([f"{me}:/srv", f"{me}:/srv"], "given twice"),
        ([f"{me}:srv"], "absolute path"),
        ([f"{me}:/srv", "--tool-option=--format=csv"], "sets this itself"),
    ]
    failures = []
    for number, (arguments, words) in enumerate(cases + [([f"{me}:/srv"], "new or empty")]):
        out = stale if words == "new or empty" else os.path.join(fleet_run.base, f"refused-{number}")
        err = io.StringIO()
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(err):
            got = fleet.main(["--scheduler", fleet_run.client.scheduler.address, "--output", out, *arguments])
        if got != 2 or words not in err.getvalue() or (out != stale and os.path.exists(out)):
            failures.append((arguments, got, err.getvalue()))
    assert not failures, failures
    assert os.listdir(stale) == ["reports"]


def check_worker_choice(_):
    """assign_workers over a fleet's host names, without a cluster."""
    hosts = {"tcp://10.0.0.1:1": "web1.example.org", "tcp://10.0.0.2:1": "db", "tcp://10.0.0.3:1": "db",
             "tcp://10.0.0.4:1": "nfs.a.example", "tcp://10.0.0.5:1": "nfs.b.example"}
    T = fleet.Target
    cases = [
        ([T("web1.example.org", "/srv")], ["tcp://10.0.0.1:1"]),
        ([T("web1", "/srv")], ["tcp://10.0.0.1:1"]),
        ([T("db", "/a"), T("db", "/b"), T("db", "/c")], ["tcp://10.0.0.2:1", "tcp://10.0.0.3:1", "tcp://10.0.0.2:1"]),
        ([T("db", "/a"), T("web1", "/b", "tcp://10.0.0.3:1")], ["tcp://10.0.0.2:1", "tcp://10.0.0.3:1"]),
        ([T("nfs", "/a")], "no worker runs on host nfs"),
        ([T("mail", "/a")], "no worker runs on host mail"),
        ([T("db", "/a", "tcp://10.0.0.9:1")], "no worker at tcp://10.0.0.9:1"),
    ]
    failures = []
    for targets, want in cases:
        try:
            got = fleet.assign_workers(targets, hosts)
        except fleet.FleetError as e:
            got = str(e)
            if isinstance(want, str) and want in got:
                continue
        if got != want:
            failures.append((targets, got, want))
    assert not failures, failures


def check_targets_file(fleet_run):
    path = os.path.join(fleet_run.base, "targets-odd.tsv")
    with open(path, "wb") as f:
        f.write(b"# comment\n\nweb1\t/srv/caf\xe9\n  \ndb\t/var/lib\ttcp://10.0.0.2:1\r\n")
    got = fleet.read_targets_file(path)
    assert got == [fleet.Target("web1", os.fsdecode(b"/srv/caf\xe9")),
                   fleet.Target("db", "/var/lib", "tcp://10.0.0.2:1")], got
    failures = []
    for line in (b"web1 /srv\n", b"web1\tsrv\n", b"\t/srv\n", b"a\t/b\tc\td\n"):
        with open(path, "wb") as f:
            f.write(b"ok\t/x\n" + line)
        try:
            fleet.read_targets_file(path)
            failures.append(line)
        except fleet.FleetError as e:
            if ":2:" not in str(e):
                failures.append((line, str(e)))
    assert not failures, failures


def check_labels(_):
    """Labels are file names (no slash, no leading dot) and distinct, also
    for folders whose safe forms meet."""
    T = fleet.Target
    targets = [T("web1", "/srv/data"), T("web1", "/"), T("web1", "/.cache"), T("web1", os.fsdecode(b"/caf\xe9")),
               T("web1", "/srv/a_b"), T("web1", "/srv/a/b"), T("web1", "/srv/a b"), T("web2", "/srv/data")]
    labels = fleet.run_labels(targets)
    assert labels[0] == "web1-srv_data" and labels[-1] == "web2-srv_data", labels
    assert len(set(labels)) == len(labels), labels
    bad = [label for label in labels if label.startswith(".") or not all(c.isalnum() or c in "._-" for c in label)
           or not label.isascii()]
    assert not bad, bad


def check_refused_options(_):
    refused = ["--format=csv", "--forma", "--save-scan=/tmp/x", "--from-scan=x", "--top-level-only",
               "--all-levels", "--mode=files-over", "--data-version=1", "--", "-h"]
    allowed = ["--disk-usage", "-x", "--exclude=*.o", "--exclude-from=/etc/x", "--no-look-ahead", "--one-file-system"]
    wrong = []
    for option in refused + allowed:
        try:
            fleet.check_tool_options([option])
            if option in refused:
                wrong.append(option)
        except fleet.FleetError:
            if option in allowed:
                wrong.append(option)
    assert not wrong, wrong


CHECKS = [
    ("each task ran on its assigned worker", check_placement),
    ("each run's totals are the fixture's sums", check_arithmetic),
    ("the merged scans' totals are the parent walk's", check_merged_totals),
    ("each scan root's rows are the parent walk's of its subtree", check_merged_rows),
    ("Dask's answers are plain json's", check_answers),
    ("the heaviest folders, any number of them", check_heaviest_count),
    ("how a run ends is told, and what it leaves", check_run_ends),
    ("a missing folder is a failed run", check_missing_folder),
    ("the script's exit status", check_script_status),
    ("faults in what is asked are told before running", check_refused_before_running),
    ("workers found by host name", check_worker_choice),
    ("the targets file", check_targets_file),
    ("labels", check_labels),
    ("options the recipe sets itself", check_refused_options),
]


def main():
    from distributed import Client, LocalCluster

    started = time.monotonic()
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="dask-fleet-test-") as base:
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                          local_directory=os.path.join(base, "workers")) as cluster, Client(cluster) as client:
            # Imported only now, so that the workers (started with this
            # process's path) cannot import it: the tasks must reach them as
            # code, as on a fleet whose hosts have the tool and Dask only.
            global fleet
            sys.dont_write_bytecode = True  # no __pycache__ in the source tree
            sys.path.insert(0, RECIPE)
            import treeweigh_fleet as fleet
            workers = sorted(client.scheduler_info()["workers"])
            assert len(workers) == 2, workers
            fleet_run = Fleet(base, client, workers)
            print(f"the recipe's script ran the {len(HOSTS)} subtrees in {fleet_run.seconds:.1f} s; it printed:")
            print("\n".join("  " + line for line in fleet_run.printed.splitlines()))
            for name, check in CHECKS:
                try:
                    check(fleet_run)
                    passed += 1
                    print(f"ok {name}")
                except Exception:
                    failed += 1
                    print(f"FAIL {name}\n{traceback.format_exc()}", file=sys.stderr)
    print(f"the checks took {time.monotonic() - started:.1f} s in all")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
