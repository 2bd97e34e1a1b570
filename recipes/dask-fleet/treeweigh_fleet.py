#!/usr/bin/python3
"""Runs treeweigh-report on a fleet of hosts through Dask distributed.

One task per target (a host, or a subtree of a large shared file system, and
a start folder), placed on the Dask worker that runs on that host. The task
runs

    treeweigh-report --all-levels --format ndjson --save-scan SCAN.zst [OPTION]... -- FOLDER

there and hands back the scan's bytes and the report's. The client writes
them to an output folder:

    scans/<label>.json.zst    the scan of each finished run
    reports/<label>.ndjson    the report of each finished run
    logs/<label>.stderr       what the tool wrote to standard error
    failed/<label>.ndjson     what a failed run wrote before it ended
    runs.ndjson               one line per run: target, worker, exit status
    answers.json              the questions below, answered by Dask
    merged.<format>           with --merge: the scans as one report

and answers, with dask.dataframe over reports/*.ndjson: the totals of each
run (host and start folder), the heaviest folders across the fleet, and the
runs whose totals are over a number of bytes.

    treeweigh_fleet.py --scheduler ADDRESS --output FOLDER [OPTION]... [HOST:FOLDER]...
"""

import argparse
import base64
import dataclasses
import hashlib
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import warnings
from collections import defaultdict

# The keys of every NDJSON line of treeweigh-report, in their order, and the
# keys only the totals line has after them.
ROW_KEYS = ("kind", "host", "start", "start_base64", "started", "path", "path_base64", "level",
            "size_kB", "size_B", "files", "folders", "step", "max_level")
TOTALS_KEYS = ("status", "error", "finished", "scanned", "tool", "version", "mode", "size_MB",
               "cascade", "top_level_only", "debug", "one_file_system", "disk_usage", "exclude",
               "from_scan")

# One dtype per key, the same for every report: pandas would otherwise give a
# key that is null on every line of one report another dtype than in the
# next (float for a null number, numbers for texts that look like numbers),
# and Dask refuses partitions whose dtypes differ from the first one's.
# Nullable integers keep the counts exact where a line has no value.
TEXT, COUNT, FLAG, LIST = "object", "Int64", "boolean", "object"
COLUMN_TYPES = {
    "kind": TEXT, "host": TEXT, "start": TEXT, "start_base64": TEXT, "started": TEXT,
    "path": TEXT, "path_base64": TEXT, "level": COUNT, "size_kB": COUNT, "size_B": COUNT,
    "files": COUNT, "folders": COUNT, "step": TEXT, "max_level": COUNT,
    "status": TEXT, "error": TEXT, "finished": TEXT, "scanned": TEXT, "tool": TEXT,
    "version": TEXT, "mode": TEXT, "size_MB": COUNT, "cascade": FLAG, "top_level_only": FLAG,
    "debug": FLAG, "one_file_system": FLAG, "disk_usage": FLAG, "exclude": LIST, "from_scan": LIST,
}

# Options the recipe gives itself, or that would make the runs' reports
# something else than the folder rows the answers read. The tool takes any
# unambiguous start of an option's name, so a start of these is refused too.
RECIPE_OPTIONS = ("--format", "--save-scan", "--from-scan", "--all-levels", "--top-level-only",
                  "--mode", "--data-version", "--help", "--version")

EXIT_TEXTS = {
    0: "complete",
    1: "an error ended the run",
    2: "refused: wrong options, or FOLDER is no folder",
    3: "complete, but some entries could not be read",
}
FINISHED_STATUSES = (0, 3)


class FleetError(Exception):
    """A fault in what the caller asked for, found before any run starts."""


@dataclasses.dataclass(frozen=True)
class Target:
    """A start folder on a host. folder is text as os.fsdecode gives it, so a
    name that is not UTF-8 keeps its bytes. worker, where given, is the Dask
    address of the worker that walks it; otherwise the worker is found by the
    host name."""
    host: str
    folder: str
    worker: str | None = None


def parse_target(text):
    """HOST:FOLDER, split at the first colon (host names have none)."""
    host, colon, folder = text.partition(":")
    if not colon or not host or not folder:
        raise FleetError(f"target {text!r} is not HOST:FOLDER")
    if not folder.startswith("/"):
        raise FleetError(f"target {text!r}: the folder must be an absolute path")
    return Target(host, folder)


def read_targets_file(path):
    """One target a line: HOST, FOLDER and optionally the worker's address,
    separated by tabs; empty lines and lines starting with # are skipped. The
    file is read as bytes, so a folder keeps its bytes."""
    targets = []
    with open(path, "rb") as f:
        for number, raw in enumerate(f, 1):
            line = os.fsdecode(raw.rstrip(b"\r\n"))
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (2, 3) or not fields[0] or not fields[1].startswith("/"):
                raise FleetError(f"{path}:{number}: expected HOST<tab>/FOLDER[<tab>WORKER]")
            worker = fields[2] if len(fields) == 3 and fields[2] else None
            targets.append(Target(fields[0], fields[1], worker))
    return targets


def check_tool_options(options):
    """Refuses the options the recipe sets itself, and "--" (the recipe ends
    the options before FOLDER)."""
    for option in options:
        name = option.split("=", 1)[0]
        if name in ("--", "-h", "-V") or (name.startswith("--") and len(name) > 2 and
                                            any(o.startswith(name) for o in RECIPE_OPTIONS)):
            raise FleetError(f"{option}: the recipe sets this itself")


def assign_workers(targets, hostnames):
    """The worker address of each target: its own where it gives one, else a
    worker whose host name is the target's host (or whose name before the
    first dot is, for a target named by its short name). A host with several
    workers gets its targets in turn. hostnames: {worker address: host name},
    as client.run(socket.gethostname) answers."""
    by_host = defaultdict(list)
    for address, name in sorted(hostnames.items()):
        by_host[name].append(address)
    short = defaultdict(list)
    for name in by_host:
        short[name.split(".")[0]].append(name)
    turn = defaultdict(int)
    assigned = []
    for target in targets:
        if target.worker is not None:
            if target.worker not in hostnames:
                raise FleetError(f"{target.host}:{target.folder}: no worker at {target.worker}")
            assigned.append(target.worker)
            continue
        name = target.host
        if name not in by_host:
            names = short.get(name, [])
            if len(names) != 1:
                known = ", ".join(sorted(by_host)) or "none"
                raise FleetError(f"{target.host}:{target.folder}: no worker runs on host "
                                 f"{target.host} (the workers' hosts: {known})")
            name = names[0]
        workers = by_host[name]
        assigned.append(workers[turn[name] % len(workers)])
        turn[name] += 1
    return assigned


def run_labels(targets):
    """A file name for each target from its host and folder: letters, digits,
    dots, dashes and underscores, the folder's slashes as underscores
    (web1:/srv/data is web1-srv_data). Where two targets come to the same
    name, each gets a part of the hash of its exact host and folder bytes."""
    def safe(text):
        text = re.sub(r"[^A-Za-z0-9._-]+", "_", text).strip("_")
        return re.sub(r"^\.+", "_", text)

    def label(target):
        folder = safe(target.folder) or "root"
        return f"{safe(target.host) or 'host'}-{folder}"[:120]

    labels = [label(t) for t in targets]
    seen = defaultdict(list)
    for index, text in enumerate(labels):
        seen[text].append(index)
    for text, indexes in seen.items():
        if len(indexes) > 1:
            for index in indexes:
                target = targets[index]
                digest = hashlib.sha1(os.fsencode(target.host) + b"\0" + os.fsencode(target.folder))
                labels[index] = f"{text}-{digest.hexdigest()[:10]}"
    return labels


def walk_on_worker(tool, folder, options):
    """The task: runs the tool on this worker's host and returns what it
    wrote. folder is bytes. Runs where Dask placed it; nothing in it is
    specific to a host."""
    import distributed

    result = {"worker": distributed.get_worker().address, "hostname": socket.gethostname(),
              "status": None, "scan": None, "report": b"", "stderr": b"", "error": None}
    with tempfile.TemporaryDirectory(prefix="treeweigh-fleet-") as scratch:
        scan = os.path.join(scratch, "scan.json.zst")
        report = os.path.join(scratch, "report.ndjson")
        errors = os.path.join(scratch, "stderr")
        command = [tool, "--all-levels", "--format", "ndjson", "--save-scan", scan, *options, "--", folder]
        try:
            with open(report, "wb") as out, open(errors, "wb") as err:
                result["status"] = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out,
                                                  stderr=err).returncode
        except OSError as e:
            result["error"] = f"{tool}: {e.strerror}"
            return result
        with open(report, "rb") as f:
            result["report"] = f.read()
        with open(errors, "rb") as f:
            result["stderr"] = f.read()
        if result["status"] in FINISHED_STATUSES and os.path.exists(scan):
            with open(scan, "rb") as f:
                result["scan"] = f.read()
    return result


def outcome_text(status):
    if status is None:
        return "the tool did not start"
    if status < 0:
        return f"killed by signal {-status}"
    if status > 128:
        return f"stopped by signal {status - 128}"
    return EXIT_TEXTS.get(status, f"exit status {status}")


def last_line(data):
    lines = data.decode("utf-8", "replace").splitlines()
    return lines[-1] if lines else ""


def text_and_base64(folder):
    """The folder as text, and its bytes in base64 where the text (UTF-8 with
    U+FFFD for other bytes) does not give them back, as the tool writes it."""
    raw = os.fsencode(folder)
    text = raw.decode("utf-8", "replace")
    return text, (None if text.encode() == raw else base64.b64encode(raw).decode())


def write_file(path, data):
    """Written beside its name and renamed, so that no cut file is left."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def prepare_output(out_dir):
    if os.path.isdir(out_dir) and os.listdir(out_dir):
        # The answers read every report in reports/: another run's would count too.
        raise FleetError(f"{out_dir}: the output folder must be new or empty")
    os.makedirs(out_dir, exist_ok=True)


def run_fleet(client, targets, out_dir, tool="treeweigh-report", options=(), log=None):
    """Runs the tool for each target on its worker, writes the results to
    out_dir as they come in, and returns one record per target (the lines of
    runs.ndjson) in the targets' order."""
    import cloudpickle
    import distributed

    check_tool_options(options)
    seen = set()
    for target in targets:
        if (target.host, target.folder) in seen:
            raise FleetError(f"{target.host}:{target.folder} is given twice")
        seen.add((target.host, target.folder))
    workers = assign_workers(targets, client.run(socket.gethostname))
    labels = run_labels(targets)
    prepare_output(out_dir)
    # The task goes to the workers as code, so that they need the tool only,
    # not this module.
    module = sys.modules[__name__]
    if module.__name__ != "__main__":
        cloudpickle.register_pickle_by_value(module)

    futures = {}
    for index, (target, worker) in enumerate(zip(targets, workers)):
        future = client.submit(walk_on_worker, tool, os.fsencode(target.folder), list(options),
                               workers=[worker], allow_other_workers=False, pure=False)
        futures[future] = index

    records = [None] * len(targets)
    with open(os.path.join(out_dir, "runs.ndjson"), "w", encoding="utf-8") as manifest:
        for future in distributed.as_completed(futures):
            index = futures.pop(future)
            record = gather_one(future, targets[index], workers[index], labels[index], out_dir)
            future.release()
            records[index] = record
            manifest.write(json.dumps(record) + "\n")
            manifest.flush()
            if log:
                log(f"{record['label']}: {record['outcome']} on {record['ran_on'] or record['worker']}")
    return records


def gather_one(future, target, worker, label, out_dir):
    folder, folder_base64 = text_and_base64(target.folder)
    record = {"label": label, "host": target.host, "folder": folder, "folder_base64": folder_base64,
              "worker": worker, "ran_on": None, "ran_on_host": None, "exit_status": None,
              "finished": False, "outcome": None, "stderr_last_line": "", "scan": None,
              "report": None, "log": None}
    try:
        result = future.result()
    except Exception as e:  # the task's own faults come back as a result; this is Dask's
        record["outcome"] = f"the task failed: {type(e).__name__}: {e}"
        return record
    record.update(ran_on=result["worker"], ran_on_host=result["hostname"], exit_status=result["status"],
                  stderr_last_line=last_line(result["stderr"]))
    record["outcome"] = result["error"] or outcome_text(result["status"])
    if result["stderr"]:
        record["log"] = f"logs/{label}.stderr"
        write_file(os.path.join(out_dir, record["log"]), result["stderr"])
    if result["worker"] != worker:
        record["outcome"] = f"ran on {result['worker']}, not on {worker}"
        return record
    if result["status"] not in FINISHED_STATUSES or result["scan"] is None:
        if result["report"]:
            write_file(os.path.join(out_dir, "failed", f"{label}.ndjson"), result["report"])
        if result["status"] in FINISHED_STATUSES:
            record["outcome"] = "the tool saved no scan"
        return record
    record.update(finished=True, scan=f"scans/{label}.json.zst", report=f"reports/{label}.ndjson")
    write_file(os.path.join(out_dir, record["scan"]), result["scan"])
    write_file(os.path.join(out_dir, record["report"]), result["report"])
    return record


def read_reports(out_dir):
    """The finished runs' reports as one Dask dataframe, a partition a report."""
    import dask.dataframe as dd
    import pandas as pd

    columns = ROW_KEYS + TOTALS_KEYS
    meta = pd.DataFrame({key: pd.Series(dtype=COLUMN_TYPES[key]) for key in columns})
    return dd.read_json(os.path.join(out_dir, "reports", "*.ndjson"), lines=True, blocksize=None,
                        dtype={key: COLUMN_TYPES[key] for key in columns}, convert_dates=False,
                        meta=meta)


HEAVIEST_ORDER = (["size_B", "host", "start", "path"], [False, True, True, True])


def _heaviest(frame, count):
    return frame.sort_values(HEAVIEST_ORDER[0], ascending=HEAVIEST_ORDER[1]).head(count)


def answer_questions(out_dir, threshold, count=20):
    """Dask's answers over reports/*.ndjson, as pandas dataframes:
    totals: each run's totals line (host, start), by host and start;
    heaviest: the count heaviest folder rows of the fleet by size_B, ties by
        host, start and path;
    over: the runs whose totals' size_B is over threshold bytes, by host and
        start.
    The reports are read on this machine's threads: the output folder is the
    client's, not the workers'."""
    import dask

    frame = read_reports(out_dir)
    run_columns = ["host", "start", "start_base64", "size_B", "size_kB", "files", "folders", "status"]
    totals = frame[frame.kind == "totals"][run_columns]
    over = totals[totals.size_B > threshold][["host", "start", "start_base64", "size_B"]]
    folders = frame[frame.kind == "folder"][["host", "start", "start_base64", "path", "path_base64",
                                             "level", "size_B", "size_kB", "files", "folders"]]
    top = folders.map_partitions(_heaviest, count, meta=folders._meta)
    with warnings.catch_warnings():
        # Meant: a client may be open, and its workers cannot see these files.
        warnings.filterwarnings("ignore", "Running on a single-machine scheduler", UserWarning)
        totals, over, top = dask.compute(totals, over, top, scheduler="threads")
    by_run = ["host", "start"]
    return {"totals": totals.sort_values(by_run).reset_index(drop=True),
            "heaviest": _heaviest(top, count).reset_index(drop=True),
            "over": over.sort_values(by_run).reset_index(drop=True)}


def answers_as_json(answers, threshold):
    out = {name: json.loads(frame.to_json(orient="records")) for name, frame in answers.items()}
    out["threshold_B"] = threshold
    return out


MERGE_FORMATS = {"html": "html", "ndjson": "ndjson", "csv": "csv", "json": "json"}


def merge_scans(tool, scans, out_file, fmt="html", options=()):
    """treeweigh-report --from-scan A --from-scan B ... (no FOLDER): one report
    of the scans, each scan's root a folder named host:/path. Returns the exit
    status (0, or 3 where some entries could not be read on a host)."""
    command = [tool, "--all-levels", "--format", fmt, *options]
    for scan in scans:
        command += ["--from-scan", scan]
    with open(out_file + ".part", "wb") as out:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.PIPE)
    if done.returncode not in FINISHED_STATUSES:
        os.unlink(out_file + ".part")
        raise FleetError(f"merging the scans: {outcome_text(done.returncode)}: "
                         f"{last_line(done.stderr) or 'no message'}")
    os.replace(out_file + ".part", out_file)
    return done.returncode


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Run treeweigh-report on a fleet of hosts through Dask distributed.")
    parser.add_argument("targets", nargs="*", metavar="HOST:FOLDER", help="a start folder on a host")
    parser.add_argument("--targets", dest="targets_file", metavar="FILE",
                        help="targets, one a line: HOST<tab>FOLDER[<tab>WORKER ADDRESS]")
    parser.add_argument("--scheduler", required=True, metavar="ADDRESS",
                        help="the Dask scheduler, e.g. tcp://scheduler:8786")
    parser.add_argument("--output", required=True, metavar="FOLDER", help="a new or empty folder")
    parser.add_argument("--tool", default="treeweigh-report",
                        help="treeweigh-report on the workers (and here, for --merge)")
    parser.add_argument("--disk-usage", action="store_true", help="passed to the tool, and to --merge")
    parser.add_argument("-x", "--one-file-system", action="store_true", help="passed to the tool")
    parser.add_argument("--exclude", action="append", default=[], metavar="GLOB", help="passed to the tool")
    parser.add_argument("--tool-option", action="append", default=[], metavar="OPTION",
                        help="any other option for the tool, e.g. --tool-option=--exclude-from=/etc/tw.ex")
    parser.add_argument("--over", type=int, default=10**12, metavar="BYTES",
                        help="list the runs whose totals are over BYTES (default 10**12)")
    parser.add_argument("--heaviest", type=int, default=20, metavar="N", help="the N heaviest folders")
    parser.add_argument("--merge", choices=sorted(MERGE_FORMATS), metavar="FORMAT",
                        help="also write the scans as one report, merged.FORMAT (html, ndjson, csv, json)")
    args = parser.parse_args(argv)

    options = (["--disk-usage"] if args.disk_usage else []) + (["-x"] if args.one_file_system else [])
    options += [f"--exclude={glob}" for glob in args.exclude] + args.tool_option

    import distributed
    import pandas as pd

    try:
        targets = [parse_target(t) for t in args.targets]
        if args.targets_file:
            targets += read_targets_file(args.targets_file)
        if not targets:
            raise FleetError("no targets")
        with distributed.Client(args.scheduler) as client:
            records = run_fleet(client, targets, args.output, args.tool, options,
                                log=lambda text: print(text, flush=True))
    except FleetError as e:
        print(f"treeweigh_fleet: {e}", file=sys.stderr)
        return 2
    except OSError as e:  # the scheduler cannot be reached, or the output folder written
        print(f"treeweigh_fleet: {e}", file=sys.stderr)
        return 1

    failed = [r for r in records if not r["finished"]]
    for record in failed:
        said = f": {record['stderr_last_line']}" if record["stderr_last_line"] else ""
        print(f"{record['label']}: FAILED: {record['outcome']}{said}", file=sys.stderr)
    if len(failed) == len(records):
        return 1

    answers = answer_questions(args.output, args.over, args.heaviest)
    write_file(os.path.join(args.output, "answers.json"),
               json.dumps(answers_as_json(answers, args.over), indent=1).encode())
    with pd.option_context("display.width", 200, "display.max_columns", 20, "display.max_colwidth", 60):
        print("\nTotals per run:")
        print(answers["totals"].drop(columns=["start_base64"]).to_string(index=False))
        print(f"\nThe {args.heaviest} heaviest folders:")
        print(answers["heaviest"].drop(columns=["start_base64", "path_base64"]).to_string(index=False))
        print(f"\nRuns over {args.over:,} bytes:")
        over = answers["over"]
        print(over.drop(columns=["start_base64"]).to_string(index=False) if len(over) else "none")

    if args.merge:
        merged = os.path.join(args.output, f"merged.{args.merge}")
        scans = [os.path.join(args.output, r["scan"]) for r in records if r["finished"]]
        try:
            merge_scans(args.tool, scans, merged, MERGE_FORMATS[args.merge],
                        ["--disk-usage"] if args.disk_usage else [])
        except FleetError as e:
            print(f"treeweigh_fleet: {e}", file=sys.stderr)
            return 1
        print(f"\nThe scans as one report: {merged}")

    if failed:
        return 1
    return 3 if any(r["exit_status"] == 3 for r in records) else 0


if __name__ == "__main__":
    sys.exit(main())
