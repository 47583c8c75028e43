#!/usr/bin/env bash
# docs/showcase-excerpt.gif, shown at the top of the README, is byte for byte what the command
# that docs/recording.md gives for it makes from this build's data files.
# Usage: excerpt_gif_test.sh RECORDER DATA_DIR SOURCE_DIR
set -euo pipefail
recorder=$1 data=$2 source=$3
gif=docs/showcase-excerpt.gif
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command=$(grep -E "^showcase-record .*--gif $gif\$" "$source/docs/recording.md" || true)
[[ $(wc -l <<< "$command") == 1 && -n $command ]] || { echo "FAIL: docs/recording.md has no one command that writes $gif"; exit 1; }
read -ra words <<< "$command"
arguments=()
for ((i = 1; i < ${#words[@]}; ++i)); do
  case "${words[i]}" in
    -C) arguments+=(-C "$data"); i=$((i + 1)) ;;
    "$gif") arguments+=("$work/excerpt.gif") ;;
    *) arguments+=("${words[i]}") ;;
  esac
done
"$recorder" "${arguments[@]}" || { echo "FAIL: $command ended with status $?"; exit 1; }
made=$(stat -c %s "$work/excerpt.gif") shipped=$(stat -c %s "$source/$gif")
cmp -s "$work/excerpt.gif" "$source/$gif" || {
  echo "FAIL: $gif ($shipped bytes) is not what '$command' makes ($made bytes); make it again with that command"
  exit 1
}
echo "$gif: $made bytes, as its command makes it"
echo "1 passed, 0 failed"
