/*
 * Packs a BarLayout into a tagged byte block and back, and keeps that block as one binary entry of
 * the profile. The encoder and the decoder must agree on field order and stream version, and a
 * missing, damaged or foreign block reads as no layout.
 */
#include "ui/bar_layout.h"

#include <QDataStream>
#include <QIODevice>

#include "document/profile.h"

namespace tabulon::ui {

namespace {

constexpr quint32 kMagic = 0x54424c31;  // "TBL1"

}  // namespace

QByteArray encodeBarLayout(const BarLayout& layout) {
  QByteArray block;
  QDataStream out(&block, QIODevice::WriteOnly);
  // Pinned here and in the decoder, so a build against a newer Qt still reads and writes the same
  // bytes.
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << layout.statusBarVisible << layout.barState;
  return block;
}

std::optional<BarLayout> decodeBarLayout(const QByteArray& block) {
  QDataStream in(block);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  BarLayout layout;
  in >> magic;
  if (in.status() != QDataStream::Ok || magic != kMagic) return std::nullopt;
  in >> layout.statusBarVisible >> layout.barState;
  // Bytes left after the last field also refuse the block, so a longer layout is not half read.
  if (in.status() != QDataStream::Ok || !in.atEnd()) return std::nullopt;
  return layout;
}

std::optional<BarLayout> readBarLayout(document::Profile& profile) {
  if (!profile.hasEntry(kBarLayoutSection, kBarLayoutEntry)) return std::nullopt;
  const auto bytes = profile.readBinary(kBarLayoutSection, kBarLayoutEntry);
  if (!bytes) return std::nullopt;
  return decodeBarLayout(QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())));
}

bool writeBarLayout(document::Profile& profile, const BarLayout& layout) {
  const QByteArray block = encodeBarLayout(layout);
  return profile.writeBinary(kBarLayoutSection, kBarLayoutEntry,
                             {reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<size_t>(block.size())});
}

}  // namespace tabulon::ui
