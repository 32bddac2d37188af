// The host-UI layer inside a Qt application without a display: no dialog
// may block; messages go to stderr and questions take their default.
#include <gtest/gtest.h>

#include <QApplication>

#include "plugins/bind/host_ui.h"

namespace {

TEST(HostUiWithoutDisplay, OffscreenApplicationFallsBackToStderr) {
  int argc = 1;
  char name[] = "host_ui_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);  // QT_QPA_PLATFORM=offscreen in the tests
  ::testing::internal::CaptureStderr();
  brimble::showMessage("done", "Files Copy", brimble::Icon::Information);
  const auto yesNo = brimble::ask("overwrite?", "Files Copy", brimble::Icon::Question, brimble::Buttons::YesNo,
                                  brimble::Answer::No);
  const auto okCancel = brimble::ask("delete?", "FTP", brimble::Icon::Warning, brimble::Buttons::OkCancel,
                                     brimble::Answer::Ok);
  {
    brimble::ProgressWindow progress("Filwright", {});
    progress.setUpperText("copying");
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(yesNo, brimble::Answer::No);
  EXPECT_EQ(okCancel, brimble::Answer::Ok);
  EXPECT_EQ(err,
            "[Files Copy] information: done\n"
            "[Files Copy] question: overwrite? -> No\n"
            "[FTP] warning: delete? -> OK\n");
}

}  // namespace
