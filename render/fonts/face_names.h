// Maps the Windows face names written in print data and form settings to
// the faces installed on this system, and finds the files that hold them.
#pragma once

#include <string>
#include <string_view>

namespace tabulon::render::fonts {

// The installed family (UTF-8) to use for a CP932 face name: the four
// usual Japanese faces map to the IPA faces, anything else to fontconfig's
// best match for that name (preferring faces with Japanese coverage).
// Results are cached; an empty name gives the default Mincho face.
std::string installedFamily(std::string_view cp932Face);

// A font file and the index of the face inside it (collections).
struct FaceFile {
  std::string path;
  int index = 0;
  friend bool operator==(const FaceFile&, const FaceFile&) = default;
};

// The file fontconfig picks for a family and style, as a text engine
// would; empty path when fontconfig knows no font at all. Cached.
FaceFile faceFile(const std::string& family, bool bold, bool italic);

// A face that has `c`, for characters the chosen face lacks: the family
// itself when it has it, else fontconfig's best Japanese-capable match
// that covers the character. Empty path when no installed font has it.
FaceFile fallbackFaceFile(const std::string& family, char32_t c);

}  // namespace tabulon::render::fonts
