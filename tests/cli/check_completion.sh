#!/usr/bin/env bash
# The bash completion offers every option --help lists (and no other), the
# words of --mode, --format and --data-version in both spellings, and folders (not files) for FOLDER.
#   check_completion.sh TREEWEIGH_REPORT COMPLETION_FILE
set -uo pipefail
tool=$1
source "$2"
status=0

complete_words() { # the words of a command line; the last one is completed
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _treeweigh_report 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() { # name, wanted, got
  if [ "$2" != "$3" ]; then
    printf 'completion of %s:\nwanted:\n%s\ngot:\n%s\n' "$1" "$2" "$3" >&2
    status=1
  fi
}

helped=$("$tool" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
expect "--" "$helped" "$(complete_words treeweigh-report --)"

modes=$'all\nfiles-over\nfolders-over\ngrown-over'
expect "--mode " "$modes" "$(complete_words treeweigh-report --mode '')"
expect "--mode=fi" "files-over" "$(complete_words treeweigh-report --mode = fi)"
expect "--size " "" "$(complete_words treeweigh-report --size '')"
expect "--exclude " "" "$(complete_words treeweigh-report --exclude '')"

formats=$'csv\nhtml\njson\nndjson'
expect "--format " "$formats" "$(complete_words treeweigh-report --format '')"
expect "--format=j" "json" "$(complete_words treeweigh-report --format = j)"
expect "--data-version " $'1\n2' "$(complete_words treeweigh-report --data-version '')"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/My Docs" "$tree/Music"
: >"$tree/Mail.txt"
cd "$tree"
expect "M" $'Music\nMy Docs' "$(complete_words treeweigh-report --debug M)"
expect "after --" "My Docs" "$(complete_words treeweigh-report -- My)"
expect "--exclude-from M" $'Mail.txt\nMusic\nMy Docs' "$(complete_words treeweigh-report --exclude-from M)"
exit $status
