#!/usr/bin/env bash
# 1000 transfers in each direction (8 processes of 125) through the
# library over pseudo-terminals against the simulated terminal injecting
# random faults, and as many again on the in-memory line that adds parity
# errors. Prints the summed counts and fails when any transfer broke the
# rule (0 = identical target, anything else = no target / an existing
# target unchanged).
#   bench/handheld/reliability.sh [BUILD_DIR] [TRANSFERS_PER_PROCESS] [PROCESSES]
set -euo pipefail
build=${1:-build}
per=${2:-125}
procs=${3:-8}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for i in $(seq 1 "$procs"); do
  "$build/bin/handheld-reliability" --transfers "$per" --seed "$((1000 + i))" --port "$((40 + i))" > "$out/pty-$i.txt" &
  "$build/bin/handheld-reliability" --transfers "$per" --seed "$((2000 + i))" --memory > "$out/mem-$i.txt" &
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
summary() {
awk '
  { dir=$1
    for (i = 2; i <= NF; i++) {
      split($i, kv, "=")
      if (kv[1] == "results" || kv[1] == "faults") {
        n = split(kv[2], items, ",")
        for (j = 1; j <= n; j++) if (items[j] != "") { split(items[j], p, ":"); sum[dir, kv[1], p[1]] += p[2]; keys[dir, kv[1]] = keys[dir, kv[1]] (index(keys[dir, kv[1]], " " p[1] " ") ? "" : " " p[1] " ") }
      } else { tot[dir, kv[1]] += kv[2] }
    }
    dirs[dir] = 1 }
  END {
    for (d in dirs) {
      printf "%-8s transfers=%d ok=%d failed=%d wrong-target=%d left-behind=%d final-ack-lost=%d\n", d, tot[d,"transfers"], tot[d,"ok"], tot[d,"failed"], tot[d,"wrong-target"], tot[d,"left-behind"], tot[d,"final-ack-lost"]
      printf "         results:"; n = split(keys[d,"results"], k, " "); for (i = 1; i <= n; i++) if (k[i] != "") printf " %s=%d", k[i], sum[d,"results",k[i]]; printf "\n"
      printf "         faults: "; n = split(keys[d,"faults"], k, " "); for (i = 1; i <= n; i++) if (k[i] != "") printf " %s=%d", k[i], sum[d,"faults",k[i]]; printf "\n"
    } }' "$@"
}
echo "through the library over pseudo-terminals:"
summary "$out"/pty-*.txt
echo "state machines on the in-memory line, with parity errors:"
summary "$out"/mem-*.txt
exit $status
