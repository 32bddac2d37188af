// The working set of the system settings dialog: 100 CP932 strings, slot k
// (1 to 49) control-code entry k, slot 50 + k extension entry k; slots 0
// and 50 hold the entries "000". Read from the profile when the dialog
// opens, written to it only on OK, and exchanged as a 100-line file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

inline constexpr const char* kSystemSettingsFileName = "TabulonSystem.ini";

class SystemSettingsSet {
 public:
  using Slots = std::array<std::string, 100>;

  // Slots 0 to 38 from "Control" entries "000" to "038", slots 50 to 79
  // from "Extention" entries "000" to "029", each with its built-in
  // default ("000" with an empty one); the other slots are empty.
  static SystemSettingsSet read(document::Profile& profile);

  // Slots 0 to 38 and 50 to 79 get their built-in defaults.
  void restoreDefaults();

  // The first 100 lines of a file (LF or CR LF), missing lines empty.
  // False with the reason (UTF-8) when the file cannot be read; the set is
  // then unchanged.
  bool importFile(const std::string& path, std::string* error);
  // The 100 slots as lines ending in CR LF.
  std::string fileText() const;

  // Slots 1 to 49 to "Control" entries "001" to "049" and slots 51 to 99
  // to "Extention" entries "001" to "049", empty ones included, in one
  // transaction.
  bool write(document::Profile& profile) const;

  std::string& operator[](std::size_t slot) { return slots_.at(slot); }
  const std::string& operator[](std::size_t slot) const { return slots_.at(slot); }
  const Slots& all() const { return slots_; }

 private:
  Slots slots_{};
};

}  // namespace tabulon::ui
