// The keywords of the types, their natural sizes, and the symbol of each
// type for its data.
#include "barcode/barcode.h"

#include <array>
#include <memory>

#include "barcode/code128.h"
#include "barcode/linear.h"
#include "barcode/postal.h"
#include "barcode/qr.h"

namespace tabulon::barcode {
namespace {

// Indexed by the enumerator's value in both directions, so the order must follow BarcodeType from
// JAN = 0 to QR = 9. The keywords must stay in capitals, because the lookup by name folds only the
// caller's letters.
constexpr std::array<std::string_view, 10> kTypeNames = {
    "JAN", "NW7", "ITF", "CODE39", "JAN8", "UPCE", "POST", "CODE128", "EAN128", "QR",
};

// Guards the table index against a number cast to the enumeration from outside 0 to 9.
bool validType(BarcodeType type) {
  const int v = static_cast<int>(type);
  return v >= 0 && v < static_cast<int>(kTypeNames.size());
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Refusal has two forms here: nullopt for the types whose encoder returns no symbol, and a symbol
// with `empty` set for CODE128, EAN128 and QR.
std::optional<EncodedSymbol> encodeBarcode(BarcodeType type, std::string_view data, int qrLevel,
                                           int qrVersion, bool qrAutoExtend, int qrMask) {
  // Lifts an encoder's result into EncodedSymbol. NW7, CODE39 and POST return a plain Symbol,
  // which converts to a filled optional and so passes the test.
  auto wrap = [](std::optional<Symbol> s) -> std::optional<EncodedSymbol> {
    if (!s) return std::nullopt;
    return EncodedSymbol{std::move(*s), false};
  };
  switch (type) {
    case BarcodeType::JAN:
      return wrap(encodeJan(data));
    case BarcodeType::NW7:
      return wrap(encodeNw7(data));
    case BarcodeType::ITF:
      return wrap(encodeItf(data));
    case BarcodeType::CODE39:
      return wrap(encodeCode39(data));
    case BarcodeType::JAN8:
      return wrap(encodeJan8(data));
    case BarcodeType::UPCE:
      return wrap(encodeUpce(data));
    case BarcodeType::POST:
      return wrap(encodePostal(data));
    case BarcodeType::CODE128:
    case BarcodeType::EAN128: {
      const Code128Result r = encodeCode128(
          type == BarcodeType::EAN128 ? Code128Kind::Ean128 : Code128Kind::Code128, data);
      // Refused data leaves `values` empty. The symbol then has no bars but still carries the
      // readable text and a width of 11 * 0 + 2 = 2, so `empty` is what tells it apart.
      return EncodedSymbol{code128Symbol(r), r.values.empty()};
    }
    case BarcodeType::QR: {
      auto qr = std::make_unique<QrEncoder>();
      EncodedSymbol m;
      if (!qr->encodeQr(qrLevel, qrVersion, qrAutoExtend, qrMask, data)) {
        m.empty = true;
        return m;
      }
      const int n = qr->size();
      m.symbol.width = m.symbol.height = m.symbol.drawnWidth = n;
      // One rectangle per horizontal run of dark modules.
      for (int y = 0; y < n; ++y) {
        // The header has no step because the body moves x itself, by one over a light module or to
        // the end of a dark run. With modules 3, 4 and 5 dark, end stops at 6 and the bar starts
        // at 3 with width 3.
        for (int x = 0; x < n;) {
          if (!qr->dark(x, y)) {
            ++x;
            continue;
          }
          int end = x;
          while (end < n && qr->dark(end, y)) ++end;
          m.symbol.bars.push_back(Bar{x, y, end - x, 1});
          x = end;
        }
      }
      return m;
    }
  }
  // Reached only by a value outside the enumeration, since each case above returns.
  return std::nullopt;
}

std::optional<BarcodeType> barcodeTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i) {
    const std::string_view k = kTypeNames[i];
    // The lengths must be compared first: std::equal is given no end for `name` and reads as many
    // characters as the keyword has.
    if (k.size() == name.size() &&
        std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return a == upper(b); }))
      return static_cast<BarcodeType>(i);
  }
  return std::nullopt;
}

std::string_view barcodeTypeName(BarcodeType type) {
  return validType(type) ? kTypeNames[static_cast<size_t>(type)] : std::string_view{};
}

// Must give the same size as the symbol from encodeBarcode. For CODE128, EAN128 and QR the size
// depends on how the data encodes, so the data is encoded here as well.
NaturalSize barcodeNaturalSize(BarcodeType type, std::string_view data, int /*textMode*/,
                               int qrLevel, int qrVersion, bool qrAutoExtend, int qrMask) {
  switch (type) {
    case BarcodeType::JAN:
      return {janNaturalWidth(), kLinearHeight};
    case BarcodeType::NW7:
      return {nw7NaturalWidth(data), kLinearHeight};
    case BarcodeType::ITF:
      return {itfNaturalWidth(data), kLinearHeight};
    case BarcodeType::CODE39:
      return {code39NaturalWidth(data), kLinearHeight};
    case BarcodeType::JAN8:
      return {jan8NaturalWidth(data), kLinearHeight};
    case BarcodeType::UPCE:
      return {upceNaturalWidth(), kLinearHeight};
    case BarcodeType::POST:
      return {kPostalWidth, kPostalHeight};
    case BarcodeType::CODE128:
    case BarcodeType::EAN128: {
      const Code128Result r = encodeCode128(
          type == BarcodeType::EAN128 ? Code128Kind::Ean128 : Code128Kind::Code128, data);
      // Five symbol values give 11 * 5 + 2 = 57 units; the extra 2 is the closing bar of the stop
      // pattern.
      return {code128NaturalWidth(r), kLinearHeight};
    }
    case BarcodeType::QR: {
      auto qr = std::make_unique<QrEncoder>();
      if (!qr->encodeQr(qrLevel, qrVersion, qrAutoExtend, qrMask, data)) return {0, 0};
      return {qr->size(), qr->size()};
    }
  }
  return {0, 0};
}

}  // namespace tabulon::barcode
