#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a
# temporary root and uses the programs installed there.
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/tabulon-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libsqlite3 fonts-ipafont-gothic fonts-ipafont-mincho cups; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

root=$work/root
dpkg -x "$deb" "$root"
for f in usr/bin/tabulon usr/bin/brimble-host usr/bin/kpx-sim usr/lib/cups/filter/tabulon \
         usr/share/cups/mime/tabulon.types usr/share/cups/mime/tabulon.convs \
         usr/share/ppd/tabulon/tabulon-printdata.ppd \
         usr/share/applications/tabulon.desktop usr/share/icons/hicolor/scalable/apps/tabulon.svg \
         usr/share/man/man1/tabulon.1 usr/share/man/man1/brimble-host.1 usr/share/man/man1/kpx-sim.1 \
         usr/share/doc/tabulon/examples/README.md usr/share/doc/tabulon/examples/invoice/INVOICE.TXT; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
for lib in revadedi32 filwright netora gaugebox paneward; do
  ls "$root"/usr/lib/*/lib$lib.so >/dev/null 2>&1 || ls "$root"/usr/lib/lib$lib.so >/dev/null 2>&1 ||
    fail "lib$lib.so is not in the package"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tabulon.desktop" || fail "desktop file"
fi

export QT_QPA_PLATFORM=offscreen TABULON_PROFILE=$work/profile.db
version=$("$root/usr/bin/tabulon" --version)
[[ $version == "tabulon "* ]] || fail "tabulon --version said: $version"
examples=$root/usr/share/doc/tabulon/examples
"$root/usr/bin/tabulon" -p -h -@"$examples/invoice/INVOICE.ini" -e"$work/invoice.pdf" "$examples/invoice/INVOICE.TXT" ||
  fail "the installed tabulon did not print the invoice"
pages=$(pdfinfo "$work/invoice.pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 1 ] || fail "the invoice PDF has no pages"
echo "package $(basename "$deb"): installed programs work, invoice printed on $pages page(s)"
