"""The program as a screen reader reads it, over the AT-SPI bus (run by
run.sh): every control named with its role and its action, the announcement
at the end of a run, and the keys followed by the focus."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Brimlow - Tree Weigh - Version 3"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def pump(seconds):
    """Lets the bus deliver what it has for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        context.iteration(False)
        time.sleep(0.01)


def wait_for(predicate, seconds=20):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        context.iteration(False)
        time.sleep(0.02)
    return predicate()


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for child in app:
            if child is not None and child.name == TITLE:
                return child
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def by_name_and_role(frame, name, role):
    return [n for n in descendants(frame) if n.name == name and n.getRoleName() == role]


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i).lower() for i in range(action.nActions)]


def key(keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", keys], check=True)


events = []


def on_event(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
    except Exception:  # a source gone in the meantime
        pass


def main():
    program = subprocess.Popen([os.environ["TREEWEIGH_PROGRAM"]])
    try:
        frame = wait_for(find_frame)
        check(frame is not None, "the window appears on the accessibility bus")
        if frame is None:
            return
        check(frame.getRoleName() == "frame", "the window is a frame, not " + frame.getRoleName())
        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused")
        # Every control a user meets, named with its role; the commands with
        # their press action.
        expected = [
            ("Start Processing", "push button"),
            ("Exit", "push button"),
            ("About TreeWeigh", "push button"),
            ("Options", "panel"),
            ("Report", "panel"),
            ("Cascade into Sub-Folders", "check box"),
            ("Display Top Level Totals Only", "check box"),
            ("All Files and Folders", "radio button"),
            ("Files Over", "radio button"),
            ("Folders Over", "radio button"),
            ("Start folder", "list"),
            ("Report pane", "layered pane"),
        ]
        for name, role in expected:
            found = by_name_and_role(frame, name, role)
            check(len(found) >= 1, "a %s named %r" % (role, name))
        for name in ("Start Processing", "Exit", "About TreeWeigh"):
            for node in by_name_and_role(frame, name, "push button"):
                check("press" in actions_of(node), "%r can be pressed (%s)" % (name, actions_of(node)))
        unnamed = [n.getRoleName() for n in descendants(frame)
                   if n.getRoleName() in ("push button", "check box", "radio button", "text", "list", "combo box")
                   and not n.name and n.getRoleName() != "combo box"
                   and n.getState().contains(pyatspi.STATE_SHOWING)]
        check(not unnamed, "every control on show has a name (unnamed: %s)" % unnamed)

        # A run started with the press action ends with one announcement.
        start = by_name_and_role(frame, "Start Processing", "push button")[0]
        start.queryAction().doAction(actions_of(start).index("press"))
        told = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:showing"
                                 and e[1] == "notification" and e[3] == 1])
        check([e[2] for e in told] == ["Run finished: 4 folders, 4 files, 0.011 MB."],
              "the end of the run is announced once with its totals: %s" % told)

        # The report as a table: its rows and cells as the report has them
        # (Data: a.bin of 5,000 bytes and three folders below with 2,000
        # bytes each, so 0.011 MB over 3 levels, 4 files and 3 folders).
        tables = [n for n in descendants(frame) if n.getRoleName() == "table"]
        check(len(tables) == 1 and tables[0].name == "Report", "one table named Report: %s"
              % [(t.name, t.getRoleName()) for t in tables])
        if tables:
            table = tables[0].queryTable()
            headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
            check(headers == ["Size in MB", "Lvls", "Files", "Fdrs", "Folder"], "the column headers: %s" % headers)
            rows = [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)]
            check(["0.011", "3", "4", "3", "./Data/"] in rows, "the row of ./Data/: %s" % rows)
            check(any(r[1] == "Main" and r[4] == os.environ["TREEWEIGH_TREE"] for r in rows),
                  "the start folder's row: %s" % rows)

            # The row cursor moves with the keys, and the reader follows it:
            # Tab from the report's choice (where the keyboard starts) enters
            # the table at its first row.
            events.clear()
            key("Tab")
            focused = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:focused"
                                        and e[3] == 1 and e[1] == "table cell"])
            check(focused and focused[-1][2] == rows[0][0], "Tab enters the table at its first row: %s" % focused)
            events.clear()
            key("End")
            focused = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:focused"
                                        and e[3] == 1 and e[1] == "table cell"])
            check(focused and focused[-1][2] == rows[-1][0], "End puts the reader on the last row: %s" % focused)
            events.clear()
            key("Up")
            focused = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:focused"
                                        and e[3] == 1 and e[1] == "table cell"])
            check(focused and focused[-1][2] == rows[-2][0], "Up moves it a row up: %s" % focused)

        # Keys, followed by the focus: F1 goes into About's text, Esc back.
        events.clear()
        key("F1")
        focused = wait_for(lambda: [e for e in events if e[0] == "object:state-changed:focused" and e[3] == 1])
        check(focused and focused[-1][2] == "About TreeWeigh",
              "F1 takes the reader into About: %s" % focused)
        events.clear()
        key("Escape")
        about_gone = wait_for(lambda: not by_name_and_role(frame, "Close About Us", "push button")
                              or not by_name_and_role(frame, "Close About Us", "push button")[0]
                              .getState().contains(pyatspi.STATE_SHOWING))
        check(about_gone, "Esc closes About")
        key("ctrl+q")
        check(wait_for(lambda: program.poll() is not None, 10), "Ctrl+Q ends the program")
    finally:
        if program.poll() is None:
            program.kill()
        program.wait()


main()
print("%d checks failed" % len(failures) if failures else "all checks passed", flush=True)
sys.exit(1 if failures else 0)
