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
read -r pages lines seconds rate peak < <("$bin" page "$work/BENCH.TXT")
start=$(date +%s.%N)
iconv -f CP932 -t UTF-8 "$work/BENCH.TXT" > /dev/null
end=$(date +%s.%N)
iconv_rate=$(awk -v b="$bytes" -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", b / 1e6 / (e - s) }')
limit=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", 2 * b / 1048576 + 30 }')
echo "data:    $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB, $pages pages, $lines lines"
echo "paging:  $rate MB/s ($seconds s), peak memory $peak MB (limit $limit MB)"
echo "iconv:   $iconv_rate MB/s (CP932 to UTF-8)"
awk -v r="$rate" -v i="$iconv_rate" -v p="$peak" -v l="$limit" 'BEGIN {
  printf "ratio:   %.2f of iconv\n", r / i
  ok = (r >= 100 && r >= i / 2 && p <= l)
  print ok ? "targets: met" : "targets: NOT met"
}'
