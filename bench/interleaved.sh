# Sourced by bench/cold.sh and bench/network.sh: the commands they
# interleave besides treeweigh-report, and the summary they print.
#
# The first command is du -sb, the one every ratio is taken to. Other
# disk-usage tools join when they are installed (never installed here), so
# that their figures stand beside ours from the same run.

# Appends gdu and ncdu over FOLDER to the arrays `names` and `commands`.
add_other_tools() {
  local folder=$1
  if command -v gdu >/dev/null; then
    names+=("gdu -n (non-interactive)")
    commands+=("gdu -n -p -c $folder")
  fi
  if command -v ncdu >/dev/null; then
    names+=("ncdu -0 -o /dev/null (export)")
    commands+=("ncdu -0 -o /dev/null $folder")
  fi
}

interleaved_median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Prints one line per command from `times[i]` (the runs' milliseconds, in
# run order): its median, the ratio of medians to du -sb, and the median of
# the ratios taken round by round. Runs drift as the machine's load changes; a
# ratio taken within one round of the interleaving follows the drift on both
# sides, so the two ratios apart tell how much the drift moved the first.
print_interleaved() {
  local indent=$1 base i m baseRuns runs_i
  read -ra baseRuns <<<"${times[0]}"
  base=$(echo "${times[0]}" | interleaved_median)
  for i in "${!commands[@]}"; do
    read -ra runs_i <<<"${times[$i]}"
    local ratios="" r
    for r in "${!runs_i[@]}"; do
      ratios+="$(echo "${runs_i[$r]} / ${baseRuns[$r]}" | bc -l) "
    done
    m=$(echo "${times[$i]}" | interleaved_median)
    printf '%s%-46s median %6d ms  x%.2f of du -sb, round by round x%.2f   (runs: %s)\n' "$indent" "${names[$i]}" "$m" \
      "$(echo "$m / $base" | bc -l)" "$(echo "$ratios" | interleaved_median)" "${times[$i]}"
  done
}
