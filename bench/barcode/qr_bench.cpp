// QR encoding speed: this encoder against libqrencode on the same data and
// version, level and automatic mask, with the allocations of our encoder
// counted per encode (the encoder object is made once, outside the loop).
//
//   build/bench/barcode_qr_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "barcode/qr.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using tabulon::barcode::QrEncoder;

struct Case {
  const char* name;
  std::string data;
  int level;    // 0 L, 1 M, 2 Q, 3 H
  int version;  // the version both encoders make
};

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  while (out.size() + s.size() <= n) out += s;
  return out;
}

const Case& caseAt(int i) {
  static const Case cases[] = {
      {"v1-M short text", "HELLO WORLD", 1, 1},
      // Letters, digits, lower case and Kanji (CP932) mixed.
      {"v10-Q mixed",
       "INVOICE 2024-000123 \x8a\x94\x8e\xae\x89\xef\x8e\xd0 total 0001234567 yen; due 2025-01-31. "
       "ITEM A-100 x 12 / ITEM B-200 x 3 \x8f\xa4\x95\x69\x83\x52\x81\x5b\x83\x68 4901234567894 END ref:A1B2C3 tel 0312345678",
       2, 10},
      {"v40-L full", repeat("Tabulon prints invoices, every day. ", 2950), 0, 40},
  };
  return cases[i];
}

QRecLevel qrencodeLevel(int level) {
  switch (level) {
    case 0: return QR_ECLEVEL_L;
    case 1: return QR_ECLEVEL_M;
    case 2: return QR_ECLEVEL_Q;
    default: return QR_ECLEVEL_H;
  }
}

void BM_Tabulon(benchmark::State& state) {
  const Case& c = caseAt(static_cast<int>(state.range(0)));
  auto qr = std::make_unique<QrEncoder>();
  if (!qr->encodeQr(c.level, 0, true, -1, c.data) || qr->version() != c.version) {
    state.SkipWithError("unexpected version");
    return;
  }
  const long before = gAllocations.load();
  long encodes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qr->encodeQr(c.level, 0, true, -1, c.data));
    benchmark::DoNotOptimize(qr->dark(0, 0));
    ++encodes;
  }
  state.counters["allocs/encode"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(encodes);
  state.SetLabel(c.name);
}

void BM_Libqrencode(benchmark::State& state) {
  const Case& c = caseAt(static_cast<int>(state.range(0)));
  QRcode* probe = QRcode_encodeString(c.data.c_str(), c.version, qrencodeLevel(c.level), QR_MODE_KANJI, 1);
  if (probe == nullptr || probe->version != c.version) {
    state.SkipWithError("unexpected version");
    if (probe) QRcode_free(probe);
    return;
  }
  QRcode_free(probe);
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(c.data.c_str(), c.version, qrencodeLevel(c.level), QR_MODE_KANJI, 1);
    benchmark::DoNotOptimize(code->data[0]);
    QRcode_free(code);
  }
  state.SetLabel(c.name);
}

}  // namespace

BENCHMARK(BM_Tabulon)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libqrencode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
