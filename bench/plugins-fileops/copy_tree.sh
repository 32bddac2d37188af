#!/usr/bin/env bash
# Copies a tree of FILES files (TOTAL_MB in all, spread over 20 directories)
# with IOCopyEx "/S /NM /IE /OR" through brimble-host and with `cp -r`,
# alternating, ROUNDS times each, and prints the median times and their
# ratio. Both copies go to the same file system as the source.
#
#   bench/plugins-fileops/copy_tree.sh [BUILD_DIR]
#   FILES=2000 TOTAL_MB=1024 ROUNDS=3 WORK_DIR=/tmp bench/plugins-fileops/copy_tree.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
host=$build/bin/brimble-host
lib=$build/lib/libfilwright.so
files=${FILES:-2000}
total_mb=${TOTAL_MB:-1024}
rounds=${ROUNDS:-3}
[ -x "$host" ] && [ -f "$lib" ] || { echo "build brimble-host and libfilwright.so first ($build)" >&2; exit 1; }

work=$(mktemp -d "${WORK_DIR:-/tmp}/filwright-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
per_file_kb=$(( total_mb * 1024 / files ))
echo "making $files files of $per_file_kb KiB in $work" >&2
for d in $(seq -w 1 20); do mkdir -p "$work/src/d$d"; done
head -c $(( per_file_kb * 1024 )) /dev/urandom > "$work/seed"
for i in $(seq 1 "$files"); do
  d=$(printf '%02d' $(( (i % 20) + 1 )))
  cp "$work/seed" "$work/src/d$d/file$i.dat"
done
sync

now() { date +%s.%N; }
elapsed() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.3f\n", a - b }'; }
run_cp() { rm -rf "$work/cp"; sync; local t0; t0=$(now); cp -r "$work/src" "$work/cp"; sync; elapsed "$t0"; }
run_fw() {
  rm -rf "$work/fw"; mkdir "$work/fw"; sync
  local t0; t0=$(now)
  out=$("$host" "$lib" IOCopyEx "$work/src/*.*" "$work/fw/*.*" "/S /NM /IE /OR")
  sync
  elapsed "$t0"
  [ "$out" = "result: $files" ] || { echo "unexpected: $out" >&2; exit 1; }
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

cp_times=(); fw_times=()
for r in $(seq 1 "$rounds"); do
  cp_times+=("$(run_cp)")
  fw_times+=("$(run_fw)")
done
cp_med=$(printf '%s\n' "${cp_times[@]}" | median)
fw_med=$(printf '%s\n' "${fw_times[@]}" | median)
printf 'cp -r:    %s s (runs: %s)\n' "$cp_med" "${cp_times[*]}"
printf 'IOCopyEx: %s s (runs: %s)\n' "$fw_med" "${fw_times[*]}"
awk -v f="$fw_med" -v c="$cp_med" 'BEGIN { printf "ratio IOCopyEx / cp: %.2f\n", f / c }'
