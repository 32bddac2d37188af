#!/usr/bin/env bash
# Installs every Debian package the project needs (only those missing),
# then configures and builds into build/. Safe to run again: quiet when
# nothing is to do.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# Collect the package lists of all components.
mapfile -t wanted < <(cat scripts/packages.d/*.txt | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq >/dev/null
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build_type=${TABULON_BUILD_TYPE:-RelWithDebInfo}
# TABULON_WERROR=ON (CI) makes every warning an error; set, it is applied
# to an existing build directory too.
if [ ! -f build/build.ninja ] || [ -n "${TABULON_WERROR:-}" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${TABULON_WERROR:+-DTABULON_WERROR="$TABULON_WERROR"} >/dev/null
fi
# Only show the build's output when it fails.
if ! out=$(cmake --build build 2>&1); then
  printf '%s\n' "$out" >&2
  exit 1
fi
