#!/usr/bin/env bash
# Times NETORA's ftp_get and http_call of one large file over loopback
# against the curl command fetching the same URL, in the same run.
#
#   bench/plugins-inet/transfer_vs_curl.sh [SIZE_MB] [ROUNDS]
#
# Needs a build (build/lib/libnetora.so, build/bin/brimble-host). Prints the
# best time of each over ROUNDS rounds (default 200 MB, 3 rounds) and the
# ratio NETORA / curl.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
size_mb=${1:-200}
rounds=${2:-3}
host="$top/build/bin/brimble-host"
lib="$top/build/lib/libnetora.so"
servers="$top/plugins/inet/tests/servers"
[ -x "$host" ] && [ -f "$lib" ] || { echo "build first (build/bin/brimble-host, build/lib/libnetora.so)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/root" "$work/out"
head -c "$((size_mb * 1024 * 1024))" /dev/urandom > "$work/root/big.bin"

start_server() {  # script args... ; sets port
  # The server ends when its standard input closes, i.e. when this script
  # ends, however it ends.
  local in="$work/in.$RANDOM" out="$work/out.$RANDOM" fd
  mkfifo "$in" "$out"
  /usr/bin/python3 "$@" < "$in" > "$out" 2>/dev/null &
  pids+=($!)
  exec {fd}> "$in"
  read -r _ port < "$out"
}

start_server "$servers/ftp_server.py" "$work/root" "$work/ftp.rec" --lifetime 3600
ftp_port=$port
start_server "$servers/http_server.py" "$work/http.rec" --files "$work/root" --lifetime 3600
http_port=$port

now() { date +%s.%N; }
best() {  # label command... ; prints the best wall time in seconds
  local label=$1; shift
  local b=""
  for _ in $(seq "$rounds"); do
    rm -f "$work/out/big.bin"
    local t0 t1
    t0=$(now); "$@" > /dev/null; t1=$(now)
    cmp -s "$work/root/big.bin" "$work/out/big.bin" || { echo "$label: wrong contents" >&2; exit 1; }
    b=$(echo "$t0 $t1 $b" | awk '{d=$2-$1; if ($3 == "" || d < $3) print d; else print $3}')
  done
  echo "$b"
}

ftp_url="ftp://alice:secret@127.0.0.1:$ftp_port/big.bin"
http_url="http://127.0.0.1:$http_port/file/big.bin"

curl_ftp=$(best "curl ftp" curl -s -o "$work/out/big.bin" "$ftp_url")
netora_ftp=$(best "ftp_get" "$host" "$lib" ftp_get "127.0.0.1:$ftp_port" alice secret "" "$work/out" big.bin 0)
curl_http=$(best "curl http" curl -s -o "$work/out/big.bin" "$http_url")
netora_http=$(best "http_call" "$host" "$lib" http_call "$http_url" "" "" "$work/out/big.bin" "" 0)

printf '%-10s %8s %8s %7s\n' "${size_mb} MB" curl NETORA ratio
awk -v c="$curl_ftp" -v n="$netora_ftp" 'BEGIN { printf "%-10s %7.3fs %7.3fs %6.2fx\n", "FTP", c, n, n / c }'
awk -v c="$curl_http" -v n="$netora_http" 'BEGIN { printf "%-10s %7.3fs %7.3fs %6.2fx\n", "HTTP", c, n, n / c }'
