#!/usr/bin/env bash
# The layers seen from the includes: every room of the house includes only rooms below it, and a
# room's private header (_p.h) is read by that room alone. Rooms on one floor include none of each
# other. (Tests, benchmarks and fuzz targets stand beside the house and may include anything.)
# Usage: includes_test.sh SOURCE
set -euo pipefail
cd "$1"

# Floors, top to bottom; a room is the longest of these paths that a file's path starts with.
declare -A floor=(
  [programs/showcase]=90 [programs/showcase-record]=90 [programs/kvx]=90 [programs/gallery]=90 [examples]=90
  [programs/common]=85
  [web]=80
  [showcase]=70
  [kestova.h]=65
  [kestova/player]=60
  [kestova/files]=50
  [kestova/images]=40 [kestova/text]=40
  [kestova/palette]=30 [kestova/drawing]=30 [kestova/transitions]=30
  [kestova/pages]=20 [kestova/input]=20
  [kestova/platform/window]=11 [kestova/platform/browser]=11
  [kestova/platform]=10
)

room_of() { # PATH -> the room, or nothing
  local path=$1 best=
  for room in "${!floor[@]}"; do
    if [[ $path == "$room" || $path == "$room"/* ]] && (( ${#room} > ${#best} )); then best=$room; fi
  done
  printf '%s' "$best"
}

status=0
while IFS= read -r file; do
  from=$(room_of "$file")
  [[ -n $from ]] || continue
  while IFS=: read -r number included; do
    to=$(room_of "$included")
    [[ -n $to && $to != "$from" ]] || continue
    if [[ $included == *_p.h ]]; then
      echo "$file:$number: reads another room's private header: $included"
      status=1
    elif (( ${floor[$to]} >= ${floor[$from]} )); then
      echo "$file:$number: includes from its own floor or above ($from -> $to): $included"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$file" |
             sed -E 's/^([0-9]+):[^"<]*["<]([^">]+)[">].*/\1:\2/')
done < <(find kestova kestova.h showcase web programs examples \( -name "*.h" -o -name "*.cpp" \) -print | sort)
# A file in no room is a room nobody placed: say so rather than pass it unseen.
while IFS= read -r file; do
  [[ -n $(room_of "$file") ]] || { echo "$file: in no room of the layer table"; status=1; }
done < <(find kestova web programs examples \( -name "*.h" -o -name "*.cpp" \) -print | sort)
exit "$status"
