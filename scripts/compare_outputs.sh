#!/usr/bin/env bash
# Records what the program makes of every example and of the fixtures in
# scripts/compare/, so that a change meant to keep behaviour can be checked
# against the outputs of the tree before it:
#   --dump-pages JSON, the PDF's text with its positions (pdftotext -bbox),
#   and the pixels of every PNG page (ImageMagick's pixel signature).
#
# Usage: scripts/compare_outputs.sh record DIR [build-dir]   writes DIR
#        scripts/compare_outputs.sh check DIR [build-dir]    compares with DIR
# The build directory defaults to build/. Needs poppler-utils and imagemagick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
dir=${2:-}
build=$(cd "${3:-$top/build}" && pwd)
tabulon="$build/bin/tabulon"
case "$mode" in record|check) ;; *) echo "usage: $0 record|check DIR [build-dir]" >&2; exit 2;; esac
[ -n "$dir" ] || { echo "usage: $0 record|check DIR [build-dir]" >&2; exit 2; }
[ -x "$tabulon" ] || { echo "compare_outputs: $tabulon not built" >&2; exit 1; }
for tool in pdftotext identify; do
  command -v "$tool" >/dev/null || { echo "compare_outputs: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tabulon-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# name | settings file to import (or -) | data file, relative to the tree
cases=(
  "basic|examples/basic/URIAGE.ini|examples/basic/URIAGE.TXT"
  "csv|examples/csv/MEIBO.ini|examples/csv/MEIBO.CSV"
  "delivery|examples/delivery/DELIVERY.ini|examples/delivery/DELIVERY.CSV"
  "invoice|examples/invoice/INVOICE.ini|examples/invoice/INVOICE.TXT"
  "barcodes|-|scripts/compare/BARCODES.TXT"
  "controls|-|scripts/compare/CONTROLS.TXT"
  "paging|scripts/compare/PAGING.ini|scripts/compare/PAGING.TXT"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name ini data <<<"$c"
  # Each case gets a fresh settings store, so no case sees another's import.
  export TABULON_PROFILE="$work/$name.db"
  args=()
  [ "$ini" = - ] || args+=("-@$top/$ini")
  # The file name is part of the JSON; the tree's own path is not.
  "$tabulon" "${args[@]}" --dump-pages "$top/$data" | sed "s|$top/||g" > "$out/$name.json"
  "$tabulon" "${args[@]}" -p -e"$work/$name.pdf" "$top/$data"
  # The bounding boxes of the words, without the header that names the file.
  pdftotext -bbox "$work/$name.pdf" - | grep -v -e '<title>' -e '<meta' > "$out/$name.pdf-words"
  "$tabulon" "${args[@]}" -p -e"$work/$name.png" --dpi 100 "$top/$data"
  for png in "$work/$name"-*.png; do
    printf '%s %s\n' "$(basename "$png")" "$(identify -format '%wx%h %#' "$png")"
  done | sort -V > "$out/$name.png-pixels"
done

if [ "$mode" = record ]; then
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$out"/* "$dir"/
  echo "compare_outputs: recorded $(ls "$dir" | wc -l) outputs in $dir"
else
  if diff -r "$dir" "$out" >"$work/diff"; then
    echo "compare_outputs: all $(ls "$out" | wc -l) outputs identical"
  else
    head -50 "$work/diff" >&2
    echo "compare_outputs: outputs differ" >&2
    exit 1
  fi
fi
