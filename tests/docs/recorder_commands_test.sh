#!/usr/bin/env bash
# The stretches that the documents' showcase-record commands cut (--from, --to) must be there
# and in order on the run they name: each such line of a ```sh block is checked with --list,
# which plays the run once and writes nothing. Lines with --exec name programs of the reader's
# own and are left out. Errors name the Markdown file and line.
# Usage: recorder_commands_test.sh RECORDER DATA_DIR SOURCE_DIR FILE.md...
set -euo pipefail
recorder=$1 data=$2 source=$3
shift 3
failed=0 checked=0
for doc in "$@"; do
  # "LINE<TAB>COMMAND" for each showcase-record line of a sh block.
  while IFS=$'\t' read -r line command; do
    [[ $command == *--exec* ]] && continue
    [[ $command == *--from* || $command == *--to\ * ]] || continue
    read -ra words <<< "${command%%#*}"
    kept=()
    for ((i = 0; i < ${#words[@]}; ++i)); do
      case "${words[i]}" in
        --from | --to | --program | --input) kept+=("${words[i]}" "${words[i + 1]}") ;;
      esac
    done
    checked=$((checked + 1))
    if ! errors=$(cd "$source" && "$recorder" -C "$data" --list "${kept[@]}" 2>&1 > /dev/null); then
      echo "FAIL: $doc:$line: $command"
      echo "  $errors"
      failed=$((failed + 1))
    fi
  done < <(awk '
    /^[ \t]*```sh[ \t]*$/ { inside = 1; next }
    inside && /^[ \t]*```[ \t]*$/ { inside = 0; next }
    inside && /(^|[ \/])showcase-record / { print NR "\t" $0 }
  ' "$doc")
done
((checked > 0)) || { echo "FAIL: no showcase-record command with --from or --to in $*"; exit 1; }
((failed == 0)) || { echo "FAIL: $failed of $checked commands name a stretch that is not in the run"; exit 1; }
echo "$checked commands cut stretches of the run"
