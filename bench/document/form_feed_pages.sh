#!/usr/bin/env bash
# Pages made of nothing but form feeds: time and peak memory of reading
# a file of N form feeds (N pages, all empty), best of three runs.
#   bench/document/form_feed_pages.sh [BUILD_DIR] [FORM_FEEDS]
set -euo pipefail
build=${1:-build}
count=${2:-5000000}
bin="$build/bench/paging_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c "$count" /dev/zero | tr '\0' '\f' > "$work/FF.TXT"
best=""
for run in 1 2 3; do
  read -r p l s r m < <("$bin" page "$work/FF.TXT")
  if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$s pages=$p peak=$m
  fi
done
echo "form feeds: $count, pages: $pages, reading: $best s, peak memory $peak MB"
