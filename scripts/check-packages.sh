#!/usr/bin/env bash
# Checks the packages scripts/package.sh made in build/packages/: the menu
# entries, metainfo and manual pages they carry pass their validators, lintian
# finds no error, the two share no file and install only under /usr, and the
# unpacked treeweigh-report writes what the build tree's writes.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=build/packages
amd64=$(echo $packages/treeweigh_*_amd64.deb)
i386=$(echo $packages/brtreeweigh_*_i386.deb)
for deb in "$amd64" "$i386"; do
  [ -f "$deb" ] || { echo "check-packages: no $deb; run scripts/package.sh" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "check-packages: $*" >&2; failed=1; }

for deb in "$amd64" "$i386"; do
  name=$(basename "$deb")
  root=$work/${name%%_*}
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|/$||' | grep -v '^\.$' | sort >"$root.files"
  if grep -v '^\./usr\(/\|$\)' "$root.files"; then fail "$name installs outside /usr"; fi

  for f in "$root"/usr/share/applications/*.desktop; do
    out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate ${f##*/}"
    [ -z "$out" ] || { echo "$out"; fail "desktop-file-validate ${f##*/} has remarks"; }
  done
  for f in "$root"/usr/share/metainfo/*.metainfo.xml; do
    out=$(appstreamcli validate --no-net "$f" 2>&1) || fail "appstreamcli validate ${f##*/}"
    echo "$out" | grep -E '^[EW]:' && fail "appstreamcli validate ${f##*/} has errors or warnings"
  done
  for f in "$root"/usr/share/man/man1/*.1.gz; do
    out=$(zcat "$f" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1) || fail "groff ${f##*/}"
    [ -z "$out" ] || { echo "$out"; fail "groff -ww ${f##*/} warns"; }
  done
  for f in "$root"/usr/bin/* "$root"/usr/lib/treeweigh/*; do
    [ -e "$f" ] || continue
    if readelf -S "$f" | grep -q '\.debug_info'; then fail "${f##*/} is not stripped"; fi
  done

  echo "lintian $name:"
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian $name reports errors"
done

# Side by side: no path both packages own (directories may be shared).
shared=$(comm -12 <(grep -v '/$' "$work/treeweigh.files") <(grep -v '/$' "$work/brtreeweigh.files") |
  while read -r p; do [ -d "$work/treeweigh/$p" ] || echo "$p"; done)
[ -z "$shared" ] || fail "both packages install: $shared"

# The unpacked tool against the build tree's, on a small tree of its own.
tree=$work/tree
mkdir -p "$tree/Docs/Old" "$tree/Music"
head -c 2500 /dev/zero >"$tree/a.txt"
head -c 1200000 /dev/zero >"$tree/Docs/Old/b.doc"
head -c 3000000 /dev/zero >"$tree/Music/c.ogg"
packaged=$work/treeweigh/usr/bin/treeweigh-report
for arguments in "--all-levels" "--mode files-over --size 1" "--version"; do
  # shellcheck disable=SC2086 # the options are words
  packagedStatus=0 builtStatus=0
  LC_ALL=C "$packaged" $arguments "$tree" >"$work/packaged.out" 2>"$work/packaged.err" || packagedStatus=$?
  # shellcheck disable=SC2086
  LC_ALL=C build/bin/treeweigh-report $arguments "$tree" >"$work/built.out" 2>"$work/built.err" || builtStatus=$?
  if [ $packagedStatus -ne $builtStatus ] || ! cmp -s "$work/packaged.out" "$work/built.out" ||
    ! cmp -s "$work/packaged.err" "$work/built.err"; then
    fail "the packaged treeweigh-report $arguments differs from build/bin/treeweigh-report"
  fi
done
[ -s "$work/built.out" ] || fail "treeweigh-report wrote nothing"
# The packaged tool finds its map's drawing module where the package put it.
if ! LC_ALL=C "$packaged" --map "$work/map.png" --map-size 200x100 "$tree" >/dev/null 2>"$work/map.err"; then
  cat "$work/map.err" >&2
  fail "the packaged treeweigh-report cannot draw a map"
elif [ "$(head -c 8 "$work/map.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
  fail "the packaged treeweigh-report's map is no PNG"
fi

[ $failed -eq 0 ] && echo "check-packages: all checks passed"
exit $failed
