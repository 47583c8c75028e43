#!/usr/bin/env bash
# make-gallery: a page with a strip for each transition; a wrong call or a file it cannot use
# is one line naming it, status 2 for a usage error and 1 for a failure, and nothing written.
# Usage: make_gallery_test.sh MAKE_GALLERY DATA_DIR TEMPLATE
set -euo pipefail
gallery=$1 data=$2 template=$3
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

"$gallery" "$data" "$template" "$work/site" || fail "the gallery of the build's data was not made"
[[ -s $work/site/gallery.html ]] || fail "no gallery.html"
strips=$(find "$work/site" -name 'gallery-*.png' | wc -l)
links=$(grep -o 'src="gallery-[A-Za-z0-9]*\.png"' "$work/site/gallery.html" | sort -u | wc -l)
((strips > 20 && strips == links)) || fail "$strips strips written, $links named by the page"

mkdir "$work/shade-only"
cp "$data/shade.ary" "$work/shade-only/"
printf 'no entries here\n' > "$work/plain.html"
touch "$work/file"
# arguments | status | the line on stderr
cases=(
  "|2|make-gallery: needs three arguments, DATA_DIR TEMPLATE OUT_DIR; 0 given (see --help)"
  "--out $data $template|2|make-gallery: unknown option '--out' (see --help)"
  "$work/none $template $work/out|1|make-gallery: $work/none/shade.ary: cannot read: No such file or directory"
  "$work/shade-only $template $work/out|1|make-gallery: $work/shade-only/KESTOVA.KVX: cannot be opened: No such file or directory"
  "$data $work/missing.html $work/out|1|make-gallery: $work/missing.html: cannot read the template: No such file or directory"
  "$data $work/plain.html $work/out|1|make-gallery: $work/plain.html: has no line <!-- entries --> for the entries"
  "$data $template $work/file|1|make-gallery: cannot write the gallery into '$work/file': not a folder"
  "$data $template /proc/gallery|1|make-gallery: cannot write the gallery into '/proc/gallery': No such file or directory"
)
for c in "${cases[@]}"; do
  IFS='|' read -r arguments status message <<< "$c"
  read -ra words <<< "$arguments"
  got=0
  "$gallery" "${words[@]}" 2> "$work/err" > /dev/null || got=$?
  [[ $got == "$status" ]] || fail "make-gallery $arguments: status $got, not $status: $(cat "$work/err")"
  [[ $(cat "$work/err") == "$message" ]] || fail "make-gallery $arguments said '$(cat "$work/err")', not '$message'"
  [[ ! -e $work/out ]] || fail "make-gallery $arguments wrote $work/out"
done
echo "the gallery and ${#cases[@]} failures as they should be"
