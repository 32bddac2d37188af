#!/usr/bin/env bash
# Installs what is missing, builds, then runs the program with the given arguments.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
exec "$top/build/bin/tabulon" "$@"
