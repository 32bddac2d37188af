// The saved bar layout: a byte block in the profile section
// "Window\ToolBar" holding the status bar's visibility and the toolbars'
// positions, docking and visibility as the window reports them.
#pragma once

#include <QByteArray>
#include <optional>

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

inline constexpr const char* kBarLayoutSection = "Window\\ToolBar";
inline constexpr const char* kBarLayoutEntry = "Layout";

struct BarLayout {
  bool statusBarVisible = true;
  QByteArray barState;  // the window's own state block
};

QByteArray encodeBarLayout(const BarLayout& layout);
// nullopt for a block this program did not write.
std::optional<BarLayout> decodeBarLayout(const QByteArray& block);

std::optional<BarLayout> readBarLayout(document::Profile& profile);
bool writeBarLayout(document::Profile& profile, const BarLayout& layout);

}  // namespace tabulon::ui
