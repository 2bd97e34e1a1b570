#!/usr/bin/env python3
"""Checks that the window's translations are current and complete.

    check_translations.py LUPDATE [LUPDATE_OPTION...] -- SOURCE_FOLDER... -- TS_FILE...

lupdate reads the sources into a temporary copy of each .ts file, as
`ninja update_translations` would write it. The check fails for any message
of the copy that is new or changed in the sources (unfinished), gone from
them (vanished or obsolete), or without a translation; and for a translation
that drops or adds a %1 placeholder or a file pattern (*.csv) of its source,
which the program fills in or the file dialog reads. Exits 77 (skipped) when
lupdate is not installed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIPPED = 77

PLACEHOLDER = re.compile(r"%L?\d+")
FILE_PATTERN = re.compile(r"\*\.\w+")


def split_arguments(arguments):
    parts = [[]]
    for argument in arguments:
        if argument == "--":
            parts.append([])
        else:
            parts[-1].append(argument)
    if len(parts) != 3 or not parts[0] or not parts[1] or not parts[2]:
        sys.exit(__doc__)
    return parts


def text_of(element):
    """The translation's text, or its numerus forms' texts."""
    forms = element.findall("numerusform")
    return [form.text or "" for form in forms] if forms else [element.text or ""]


def faults_of(ts_file):
    faults = []
    messages = 0
    for context in ET.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            messages += 1
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{name}: {source!r}"
            kind = translation.get("type") if translation is not None else "missing"
            if kind == "unfinished":
                faults.append(f"not translated (new or changed in the sources): {where}")
                continue
            if kind in ("vanished", "obsolete"):
                faults.append(f"no longer in the sources ({kind}): {where}")
                continue
            for text in text_of(translation):
                if not text.strip():
                    faults.append(f"empty translation: {where}")
                for pattern, what in ((PLACEHOLDER, "placeholders"), (FILE_PATTERN, "file patterns")):
                    if sorted(set(pattern.findall(text))) != sorted(set(pattern.findall(source))):
                        faults.append(f"{what} differ from the source's: {where} -> {text!r}")
    if messages == 0:
        faults.append("no message at all: lupdate found no text in the sources")
    return faults


def main():
    lupdate_command, folders, ts_files = split_arguments(sys.argv[1:])
    lupdate = lupdate_command[0]
    if not (os.path.isfile(lupdate) and os.access(lupdate, os.X_OK)):
        print(f"skipped: lupdate is not installed ({lupdate}; Debian package qt6-l10n-tools)")
        return SKIPPED
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for ts_file in ts_files:
            copy = os.path.join(work, os.path.basename(ts_file))
            shutil.copyfile(ts_file, copy)
            run = subprocess.run([*lupdate_command, *folders, "-ts", copy], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{ts_file}: lupdate failed:\n{run.stdout}{run.stderr}")
                failed = True
                continue
            faults = faults_of(copy)
            for fault in faults:
                print(f"{ts_file}: {fault}")
            failed = failed or bool(faults)
    if failed:
        print("Bring the .ts files up to date (ninja update_translations) and translate what is new.")
        return 1
    print(f"{len(ts_files)} translation files are current and complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
