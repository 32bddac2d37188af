#!/usr/bin/env bash
# Paging throughput and peak memory against iconv over the same data.
#   bench/document/paging_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
build=${1:-build}
size=${2:-50}
bin="$build/bench/paging_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" generate "$work" "$size"
bytes=$(stat -c %s "$work/BENCH.TXT")
# Best of three runs each, so that a busy machine disturbs the figures less.
best_rate=0
for run in 1 2 3; do
  read -r p l s r m < <("$bin" page "$work/BENCH.TXT")
  if awk -v a="$r" -v b="$best_rate" 'BEGIN { exit !(a > b) }'; then
    pages=$p lines=$l seconds=$s rate=$r peak=$m best_rate=$r
  fi
done
iconv_rate=0
for run in 1 2 3; do
  start=$(date +%s.%N)
  iconv -f CP932 -t UTF-8 "$work/BENCH.TXT" > /dev/null
  end=$(date +%s.%N)
  r=$(awk -v b="$bytes" -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", b / 1e6 / (e - s) }')
  if awk -v a="$r" -v b="$iconv_rate" 'BEGIN { exit !(a > b) }'; then iconv_rate=$r; fi
done
limit=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", 2 * b / 1048576 + 30 }')
echo "data:    $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB, $pages pages, $lines lines"
echo "paging:  $rate MB/s ($seconds s), peak memory $peak MB (limit $limit MB)"
echo "iconv:   $iconv_rate MB/s (CP932 to UTF-8)"
awk -v r="$rate" -v i="$iconv_rate" -v p="$peak" -v l="$limit" 'BEGIN {
  printf "ratio:   %.2f of iconv\n", r / i
  ok = (r >= 100 && r >= i / 2 && p <= l)
  print ok ? "targets: met" : "targets: NOT met"
}'
