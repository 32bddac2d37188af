#!/usr/bin/env bash
# Times Tabulon's printing against Debian's paps on the same text, in the
# same run:
#   1. a 1000-page document (58 lines x 80 columns of Japanese and ASCII,
#      control codes on every line) to PDF; paps writes PostScript, which
#      is its cheapest output (target: Tabulon at most 2 x paps);
#   2. one such page to a 300 dpi PNG, against paps piped into Ghostscript's
#      300 dpi PNG device, and against paps's own time per page from run 1
#      (target: at most paps's time);
#   3. the whole `tabulon -p -e` process for page 1 of the invoice example
#      (settings import, reading, header and footer, ruled lines, logo,
#      barcodes, QR) against the whole paps process for that page's text
#      (target: at most 2 x).
# Usage: bench/print/compare.sh [build-dir]   (default: build)
# Needs hyperfine, paps, ghostscript (all Debian packages).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
tabulon="$build/bin/tabulon"
[ -x "$tabulon" ] || { echo "compare.sh: $tabulon not built" >&2; exit 1; }
for tool in hyperfine paps gs iconv; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tabulon-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TABULON_PROFILE="$work/profile.db" QT_QPA_PLATFORM=offscreen

# 58 lines a page, each exactly 80 columns: a bold number, 19 kanji and
# kana, ASCII; CR LF as the host writes it.
make_text() {  # pages
  awk -v pages="$1" 'BEGIN { for (p = 0; p < pages; p++) for (l = 0; l < 58; l++) { n = p * 58 + l;
    printf "\033!%05d\033\"品目コード請求書納品書東京都千代田区内 ABC-%04d qty %3d price %6d yen ok\r\n",
      n, n % 10000, n % 1000, (n * 37) % 1000000 } }' | iconv -f UTF-8 -t CP932
}
make_text 1000 > BENCH.TXT
make_text 1 > PAGE.TXT
# paps gets the same characters without the control codes; its margins
# and pitch are set so that it also lays out 58 lines of 80 columns a page.
strip() { sed -e 's/\x1b!//' -e 's/\x1b"//' "$1"; }
strip BENCH.TXT > BENCH-paps.TXT
strip PAGE.TXT > PAGE-paps.TXT
paps=(paps --encoding=CP932 --font="'IPAMincho 10'" --lpi=6 --cpi=10 --top-margin=73 --bottom-margin=73
      --left-margin=18 --right-margin=18)

# Text of page 1 of the invoice, for paps: the data lines up to the form feed.
invoice="$top/examples/invoice"
awk 'BEGIN { RS = "\r\n" } /^\f/ { exit } /^\$/ { next } { gsub(/\033[!"XY]/, ""); print }' \
  "$invoice/INVOICE.TXT" > INVOICE-paps.TXT

runs=${RUNS:-5}
hyperfine --style basic --warmup 1 --runs 3 --export-csv doc.csv \
  -n tabulon-1000-pages-pdf "$tabulon -p -e$work/doc.pdf $work/BENCH.TXT" \
  -n paps-1000-pages-ps "${paps[*]} $work/BENCH-paps.TXT > $work/doc.ps"
hyperfine --style basic --warmup 2 --runs "$runs" --export-csv page.csv \
  -n tabulon-1-page-png-300dpi "$tabulon -p -e$work/page.png --dpi 300 $work/PAGE.TXT" \
  -n paps+gs-1-page-png-300dpi "${paps[*]} $work/PAGE-paps.TXT | gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r300 -sOutputFile=$work/paps-page-%d.png -"
hyperfine --style basic --warmup 2 --runs "$runs" --export-csv form.csv \
  -n tabulon-invoice-page-1-process "$tabulon -p1 -@$invoice/INVOICE.ini -e$work/invoice.pdf $invoice/INVOICE.TXT" \
  -n paps-invoice-page-1-process "${paps[*]} $work/INVOICE-paps.TXT > $work/invoice.ps"

mean() { awk -F, -v name="$2" '$1 == name { print $2 }' "$1"; }
t_doc=$(mean doc.csv tabulon-1000-pages-pdf); p_doc=$(mean doc.csv paps-1000-pages-ps)
t_page=$(mean page.csv tabulon-1-page-png-300dpi); p_page=$(mean page.csv paps+gs-1-page-png-300dpi)
t_form=$(mean form.csv tabulon-invoice-page-1-process); p_form=$(mean form.csv paps-invoice-page-1-process)
pages=$(pdfinfo doc.pdf 2>/dev/null | awk '/^Pages:/ { print $2 }')
paps_pages=$(grep -c '^%%Page:' doc.ps || true)
echo
echo "== results (mean seconds; ratio = tabulon / peer)"
awk -v td="$t_doc" -v pd="$p_doc" -v tp="$t_page" -v pp="$p_page" -v tf="$t_form" -v pf="$p_form" \
    -v pages="$pages" -v ppages="$paps_pages" 'BEGIN {
  printf "1000 pages to PDF:   tabulon %.3f s (%s pages)  paps %.3f s (%s pages)  ratio %.2f  (target <= 2)\n", td, pages, pd, ppages, td / pd
  printf "1 page 300 dpi PNG:  tabulon %.3f s  paps+gs %.3f s  ratio %.2f;  paps alone, per page of the same text %.4f s  (target <= paps)\n", tp, pp, tp / pp, pd / 1000
  printf "invoice page, whole process: tabulon %.3f s  paps %.3f s  ratio %.2f  (target <= 2)\n", tf, pf, tf / pf }'
