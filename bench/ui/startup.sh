#!/usr/bin/env bash
# Process start to page 1 painted for a 10 000-page document, against the
# time --dump-pages takes to read the same file (target: at most 1.5 x).
#   bench/ui/startup.sh [BUILD_DIR] [PAGES]
set -euo pipefail
build=${1:-build}
pages=${2:-10000}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb TABULON_PROFILE="$work/profile.db"
"$build/bench/startup_bench" generate "$work/BENCH.TXT" "$pages"
now() { date +%s%N; }
best() { sort -n | head -1; }
# Best of five runs each, after one run that warms the file cache.
"$build/bin/tabulon" --dump-pages "$work/BENCH.TXT" >/dev/null
dump=$(for _ in 1 2 3 4 5; do
  start=$(now); "$build/bin/tabulon" --dump-pages "$work/BENCH.TXT" >/dev/null; end=$(now)
  echo $(((end - start) / 1000000))
done | best)
window=$(for _ in 1 2 3 4 5; do
  start=$(now); painted=$("$build/bench/startup_bench" "$work/BENCH.TXT"); echo $(((painted - start) / 1000000))
done | best)
echo "data:        $pages pages, $(($(stat -c %s "$work/BENCH.TXT") / 1000000)) MB"
echo "dump-pages:  $dump ms"
echo "first page:  $window ms (process start to page 1 painted)"
awk -v w="$window" -v d="$dump" 'BEGIN {
  printf "ratio:       %.2f of --dump-pages (target at most 1.50)\n", w / d
  print (w <= 1.5 * d) ? "target:      met" : "target:      NOT met"
}'
