/*
 * Hands the family name from render/fonts to Qt as a QString.
 */
#include "render/qt/font_faces.h"

#include "render/fonts/face_names.h"

namespace tabulon::render {

QString installedFamily(std::string_view cp932Face) {
  return QString::fromStdString(fonts::installedFamily(cp932Face));
}

}  // namespace tabulon::render
