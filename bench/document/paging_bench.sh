#!/usr/bin/env bash
# Paging throughput and peak memory against iconv over the same data.
#   bench/document/paging_bench.sh [BUILD_DIR] [MEGABYTES] [PAIRS]
#
# How the two sides are timed (the same way): each run is a fresh process
# that takes the wall time (steady clock) around its work only, so process
# start and exit count on neither side.
#   paging: paging_bench page   - CTabulonDoc::open() of the file: read,
#           paged with a header and footer, every line stored.
#   iconv:  paging_bench decode - the file mapped and converted by iconv(3)
#           from CP932 to UTF-8 into a 32 KiB buffer that is thrown away,
#           which is what `iconv -f CP932 -t UTF-8 FILE > /dev/null` does.
#           That program, timed as a whole process, is shown beside it so
#           that the two can be seen to agree.
# The machine is shared, so runs go in pairs (which side goes first
# alternates) and a change of load falls on both sides of a pair; the
# ratio is the median of the pairwise ratios, the times are medians too.
set -euo pipefail
build=${1:-build}
size=${2:-50}
pairs=${3:-15}
bin="$build/bench/paging_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" generate "$work" "$size"
file="$work/BENCH.TXT"
bytes=$(stat -c %s "$file")

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

page_once() { read -r pages lines page_s _ peak < <("$bin" page "$file"); }
decode_once() { read -r decode_s _ _ < <("$bin" decode "$file"); }

"$bin" page "$file" > /dev/null  # the file into the page cache
: > "$work/page" ; : > "$work/decode" ; : > "$work/ratio" ; : > "$work/program"
for ((k = 0; k < pairs; k++)); do
  if ((k % 2 == 0)); then page_once; decode_once; else decode_once; page_once; fi
  echo "$page_s" >> "$work/page"
  echo "$decode_s" >> "$work/decode"
  awk -v p="$page_s" -v d="$decode_s" 'BEGIN { printf "%.4f\n", p / d }' >> "$work/ratio"
  echo "$peak" >> "$work/peak"
done
# The iconv program itself, as a whole process (start and exit included).
for ((k = 0; k < 5; k++)); do
  start=$EPOCHREALTIME
  iconv -f CP932 -t UTF-8 "$file" > /dev/null
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }' >> "$work/program"
done

page_s=$(median < "$work/page")
decode_s=$(median < "$work/decode")
ratio=$(median < "$work/ratio")
program_s=$(median < "$work/program")
peak=$(sort -g "$work/peak" | tail -1)
mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
rate=$(awk -v b="$bytes" -v s="$page_s" 'BEGIN { printf "%.1f", b / 1e6 / s }')
iconv_rate=$(awk -v b="$bytes" -v s="$decode_s" 'BEGIN { printf "%.1f", b / 1e6 / s }')
limit=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", 2 * b / 1048576 + 30 }')
echo "data:    $mb MB, $pages pages, $lines lines; $pairs pairs, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "paging:  $rate MB/s ($page_s s, median), peak memory $peak MB (limit $limit MB)"
echo "iconv:   $iconv_rate MB/s ($decode_s s, median; the iconv program as a whole process: $program_s s)"
awk -v r="$rate" -v i="$iconv_rate" -v q="$ratio" -v p="$peak" -v l="$limit" 'BEGIN {
  printf "ratio:   paging takes %.2f x the time of iconv (median of the pairs)\n", q
  ok = (r >= 100 && r >= i / 2 && p <= l)
  print ok ? "targets: met" : "targets: NOT met"
}'
