// QR encoder: the first four bytes are level, version, auto-extend and
// mask (any values, in or out of range), the rest is data. One encoder is
// reused, as a caller would.
#include <cstdint>
#include <memory>
#include <string_view>

#include "barcode/qr.h"
#include "fuzz/check.h"

using namespace tabulon::barcode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto qr = std::make_unique<QrEncoder>();
  if (size < 4) return 0;
  const int level = static_cast<int8_t>(data[0]);
  const int version = static_cast<int8_t>(data[1]);
  const bool extend = data[2] & 1;
  const int mask = static_cast<int8_t>(data[3]);
  const std::string_view d(reinterpret_cast<const char*>(data + 4), size - 4);
  const bool ok = qr->encodeQr(level, version, extend, mask, d);
  if (!ok) {
    FUZZ_CHECK(qr->size() == 0 && qr->error() != QrError::None);
    return 0;
  }
  FUZZ_CHECK(qr->version() >= 1 && qr->version() <= 40);
  FUZZ_CHECK(qr->size() == 17 + 4 * qr->version());
  if (version >= 1 && version <= 40) FUZZ_CHECK(extend ? qr->version() >= version : qr->version() == version);
  if (mask >= 0 && mask <= 7) FUZZ_CHECK(qr->mask() == mask);
  FUZZ_CHECK(qr->level() >= 0 && qr->level() <= 3);
  int covered = 0;
  for (int i = 0; i < qr->segmentCount(); ++i) {
    FUZZ_CHECK(qr->segment(i).start == covered && qr->segment(i).length > 0);
    covered += qr->segment(i).length;
  }
  FUZZ_CHECK(covered == static_cast<int>(d.size()));
  // The three finder patterns are in place.
  const int n = qr->size();
  FUZZ_CHECK(qr->dark(0, 0) && qr->dark(n - 1, 0) && qr->dark(0, n - 1) && !qr->dark(7, 7));
  return 0;
}
