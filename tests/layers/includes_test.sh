#!/usr/bin/env bash
# The library and the browser edition reach no program above them: no room of the library
# includes a tool, the showcase's script or a page, and no page includes a tool. (Tools and
# their tests may use one another; the page and the recorder play the script.)
# Usage: includes_test.sh SOURCE
set -euo pipefail
cd "$1"
status=0
check() { # FOLDER... -- FORBIDDEN-PREFIX...
  local folders=() forbidden=()
  while [[ $1 != -- ]]; do folders+=("$1"); shift; done
  shift
  forbidden=("$@")
  local pattern
  # Headers are also reachable as <kestova/...>: the include link names the source folder.
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](kestova/)?($(IFS='|'; echo "${forbidden[*]}"))/"
  local found
  if found=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "${folders[@]}"); then
    while IFS=: read -r file number text; do
      echo "$file:$number: includes from above its layer: $text"
    done <<< "$found"
    status=1
  fi
}
check files pages palette images input drawing text transitions platform -- tools showcase web
check web -- tools
exit "$status"
