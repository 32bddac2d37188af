#!/usr/bin/env bash
# Browse mode's start against printing the same page: the time from
# starting `tabulon -v` to page 1 of the invoice example on the screen
# (full screen on a private Xvfb, measured by first_page_timer from the
# screen itself) and the whole `tabulon -p1 -e...pdf` process for that
# page. Target: the first at most 1.5 x the second. Medians of RUNS runs.
# Usage: bench/ui-print/compare.sh [build-dir]   (default: build; RUNS=15)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${RUNS:-15}
tabulon="$build/bin/tabulon"
timer="$build/bench/first_page_timer"
for f in "$tabulon" "$timer"; do [ -x "$f" ] || { echo "compare.sh: $f not built" >&2; exit 1; }; done
command -v Xvfb >/dev/null || { echo "compare.sh: Xvfb is missing" >&2; exit 1; }

work=$(mktemp -d /tmp/tabulon-ui-bench-XXXXXX)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")" TABULON_PROFILE="$work/profile.db" XAUTHORITY=/dev/null
unset QT_QPA_PLATFORM
invoice="$top/examples/invoice"
args=("-@$invoice/INVOICE.ini" "$invoice/INVOICE.TXT")
"$tabulon" -p1 -h "-e$work/warm.pdf" "${args[@]}"   # settings imported, caches warm

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

for _ in $(seq "$runs"); do "$timer" "$tabulon" -v "${args[@]}"; done | median > "$work/browse"
# The print itself, on the same display (its progress box shows), and
# with -h, which leaves the display alone.
print_ms() {
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$tabulon" -p1 "$@" "-e$work/page.pdf" "${args[@]}"
    echo "$(( ($(date +%s%N) - start) / 1000 ))" | awk '{ printf "%.1f\n", $1 / 1000 }'
  done | median
}
print_ms > "$work/print"
print_ms -h > "$work/quiet"
awk -v b="$(cat "$work/browse")" -v p="$(cat "$work/print")" -v q="$(cat "$work/quiet")" 'BEGIN {
  printf "tabulon -v to page 1 on screen: %.1f ms\n", b
  printf "tabulon -p1 -e...pdf:          %.1f ms (ratio %.2f, target at most 1.5)\n", p, b / p
  printf "tabulon -p1 -h -e...pdf:       %.1f ms (ratio %.2f)\n", q, b / q }'
