#!/usr/bin/env bash
# Every manual page renders with man -l and documents its options and
# exit status.
set -euo pipefail
dir=$1
fail=0
check() {  # page, words it must hold
  local page=$dir/$1.1 text
  shift
  if ! text=$(MANWIDTH=100 MANPAGER=cat man -l "$page" 2>&1); then
    echo "FAIL: man -l $page: $text"; fail=1; return
  fi
  for word in "$@"; do
    if ! grep -qF -- "$word" <<<"$text"; then echo "FAIL: $page lacks \"$word\""; fail=1; fi
  done
}
check tabulon "--dump-pages" "--max-input" "-p[RANGE]" "Exit status" "TABULON_PROFILE"
check brimble-host "--alpha-size" "--version" "Exit status"
check kpx-sim "--pty" "--receive" "Exit status"
exit $fail
