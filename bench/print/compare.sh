#!/usr/bin/env bash
# Times Tabulon's printing against Debian's paps on the same text, in the
# same run:
#   1. a 1000-page document (58 lines x 80 columns of Japanese and ASCII,
#      control codes on every line) to PDF with --jobs 1, against paps,
#      which writes PostScript, its cheapest output (target: at most
#      0.8 x paps), and with --jobs N against --jobs 1 (target: a speed-up
#      of at least 0.6 x N on N free cores); PDF size and peak memory;
#   2. 30 such pages to 300 dpi PNG with --jobs 1, against paps piped into
#      Ghostscript's 300 dpi PNG device (target: at most 0.3 x), and with
#      --jobs N against --jobs 1 (the same speed-up rule);
#   3. the whole `tabulon -p -e` process for page 1 of the invoice example
#      (settings import, reading, header and footer, ruled lines, logo,
#      barcodes, QR) against the whole paps process for that page's text
#      (target: at most 1.5 x).
# Figures are medians; the machine's load is printed with them.
# JOBS=N sets the workers of the parallel runs (default: the cores, at most 8).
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
make_text 30 > PAGES.TXT
# paps gets the same characters without the control codes; its margins
# and pitch are set so that it also lays out 58 lines of 80 columns a page.
strip() { sed -e 's/\x1b!//' -e 's/\x1b"//' "$1"; }
strip BENCH.TXT > BENCH-paps.TXT
strip PAGES.TXT > PAGES-paps.TXT
paps=(paps --encoding=CP932 --font="'IPAMincho 10'" --lpi=6 --cpi=10 --top-margin=73 --bottom-margin=73
      --left-margin=18 --right-margin=18)

# Text of page 1 of the invoice, for paps: the data lines up to the form feed.
invoice="$top/examples/invoice"
awk 'BEGIN { RS = "\r\n" } /^\f/ { exit } /^\$/ { next } { gsub(/\033[!"XY]/, ""); print }' \
  "$invoice/INVOICE.TXT" > INVOICE-paps.TXT

runs=${RUNS:-5}
cores=$(nproc)
jobs=${JOBS:-$(( cores < 8 ? cores : 8 ))}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $cores cores; parallel runs use --jobs $jobs"
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv doc.csv \
  -n pdf-jobs-1 "$tabulon -p --jobs 1 -e$work/doc.pdf $work/BENCH.TXT" \
  -n pdf-jobs-N "$tabulon -p --jobs $jobs -e$work/doc.pdf $work/BENCH.TXT" \
  -n paps-1000-pages-ps "${paps[*]} $work/BENCH-paps.TXT > $work/doc.ps"
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv png.csv \
  -n png-jobs-1 "$tabulon -p --jobs 1 -e$work/page.png --dpi 300 $work/PAGES.TXT" \
  -n png-jobs-N "$tabulon -p --jobs $jobs -e$work/page.png --dpi 300 $work/PAGES.TXT" \
  -n paps+gs-30-pages-png "${paps[*]} $work/PAGES-paps.TXT | gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r300 -sOutputFile=$work/paps-page-%d.png -"
hyperfine --style basic --warmup 3 --runs $((runs * 8)) --export-csv form.csv \
  -n tabulon-invoice-page-1-process "$tabulon -p1 -@$invoice/INVOICE.ini -e$work/invoice.pdf $invoice/INVOICE.TXT" \
  -n paps-invoice-page-1-process "${paps[*]} $work/INVOICE-paps.TXT > $work/invoice.ps"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Peak memory of the PDF job with all workers, and the size of its PDF.
peak_kb=$(/usr/bin/time -f %M "$tabulon" -p --jobs "$jobs" -e"$work/doc.pdf" "$work/BENCH.TXT" 2>&1 >/dev/null | tail -1)
data_kb=$(( $(stat -c %s BENCH.TXT) / 1024 ))
pdf_bytes=$(stat -c %s doc.pdf)
png_peak_kb=$(/usr/bin/time -f %M "$tabulon" -p --jobs "$jobs" -e"$work/page.png" --dpi 300 "$work/PAGES.TXT" 2>&1 >/dev/null | tail -1)

median() { awk -F, -v name="$2" '$1 == name { print $4 }' "$1"; }
pages=$(pdfinfo doc.pdf 2>/dev/null | awk '/^Pages:/ { print $2 }')
echo
echo "== results (median seconds; ratio = tabulon / peer)"
awk -v d1="$(median doc.csv pdf-jobs-1)" -v dn="$(median doc.csv pdf-jobs-N)" -v dp="$(median doc.csv paps-1000-pages-ps)" \
    -v p1="$(median png.csv png-jobs-1)" -v pn="$(median png.csv png-jobs-N)" -v pp="$(median png.csv paps+gs-30-pages-png)" \
    -v tf="$(median form.csv tabulon-invoice-page-1-process)" -v pf="$(median form.csv paps-invoice-page-1-process)" \
    -v n="$jobs" -v pages="$pages" -v peak="$peak_kb" -v data="$data_kb" -v size="$pdf_bytes" -v pngpeak="$png_peak_kb" 'BEGIN {
  printf "1000 pages to PDF (%s pages): --jobs 1 %.3f s, paps %.3f s, ratio %.2f (target <= 0.8)\n", pages, d1, dp, d1 / dp
  printf "  --jobs %d %.3f s: speed-up %.2f (target >= %.1f on %d free cores), %.2f x paps\n", n, dn, d1 / dn, 0.6 * n, n, dn / dp
  printf "  PDF %.2f MB (target <= 4 MB); peak memory %.1f MB with %d workers (data %.1f MB + %.1f MB)\n", size / 1048576, peak / 1024, n, data / 1024, (peak - data) / 1024
  printf "30 pages 300 dpi PNG: --jobs 1 %.3f s, paps+gs %.3f s, ratio %.2f (target <= 0.3)\n", p1, pp, p1 / pp
  printf "  --jobs %d %.3f s: speed-up %.2f (target >= %.1f), peak memory %.1f MB\n", n, pn, p1 / pn, 0.6 * n, pngpeak / 1024
  printf "invoice page, whole process: tabulon %.4f s, paps %.4f s, ratio %.2f (target <= 1.5)\n", tf, pf, tf / pf }'
