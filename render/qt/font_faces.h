// Maps the Windows face names written in print data and form settings to
// the faces installed on this system.
#pragma once

#include <QString>
#include <string_view>

namespace tabulon::render {

// The installed family to use for a CP932 face name: the four usual
// Japanese faces map to the IPA faces, anything else to fontconfig's best
// match for that name (preferring faces with Japanese coverage). Results
// are cached; an empty name gives the match for the default Mincho face.
QString installedFamily(std::string_view cp932Face);

}  // namespace tabulon::render
