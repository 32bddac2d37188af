// What the frame hands to other programs through the desktop: the help
// file, the online help, the document in its editor, the companion
// program; and the About box.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

// "help/Tabulon.htm" in the program's folder.
QString helpFilePath();
// Opens the help file with the desktop's program for it; a missing file
// is reported.
void openHelpFile(QWidget* parent);
// The online help page: profile "Settings" / "WebHelpURL", else our own.
void openWebHelp(document::Profile& profile);
// The document's file (UTF-8 path) in the desktop's program for it.
void openInEditor(const std::string& path, QWidget* parent);
// The companion program beside ours, else on the search path; failing
// both, its desktop entry beside ours. Started without a shell.
void startCompanionProgram();
void showAboutBox(QWidget* parent);

}  // namespace tabulon::ui
