// A main frame for widget tests: its own profile in memory, a private
// folder for print data, and the built-in PDF printer only.
#pragma once

#include <memory>

#include "ui/main_frame.h"
#include "ui/tests/private_profile.h"

namespace tabulon::ui::testing {

class FrameFixture : public PrivateProfile {
 public:
  std::unique_ptr<MainFrame> makeFrame() { return std::make_unique<MainFrame>(profile(), environment()); }
};

}  // namespace tabulon::ui::testing
