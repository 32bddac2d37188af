// Starts like build/bin/tabulon FILE and ends as soon as page 1 of the
// document window has been painted, printing the wall-clock time of that
// moment (nanoseconds since the epoch), so a script that notes the time
// before starting it gets process start to first page.
//
//   startup_bench generate FILE PAGES   writes print data of PAGES pages
//   startup_bench FILE                  opens FILE, prints the time, exits
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/tabulon_app.h"
#include "app/window_mode.h"
#include "document/profile.h"
#include "platform/cups_printer_catalogue.h"

namespace {

// The document window's content (or a large part of it) has painted.
class FirstPagePainted : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || done_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* content = nullptr;
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        content = sub->widget();
        break;
      }
    }
    if (content == nullptr || widget == nullptr || widget->width() * 2 < content->width()) return false;
    done_ = true;
    // Stamped once the paint is delivered and flushed to the screen.
    QTimer::singleShot(0, [] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      std::fflush(stdout);
      std::_Exit(0);
    });
    return false;
  }

 private:
  bool done_ = false;
};

int generate(const std::string& path, int pages) {
  std::ofstream out(path, std::ios::binary);
  for (int page = 1; page <= pages; ++page) {
    for (int line = 1; line <= 40; ++line) {
      // "売上明細" and digits, as a typical form line.
      out << "\x94\x84\x8f\xe3\x96\xbe\x8d\xd7 " << page << "-" << line << "  0123456789 ABCDEFGHIJ\r\n";
    }
    out << "\x0c";
  }
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "generate") return generate(argv[2], std::atoi(argv[3]));
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_bench FILE | startup_bench generate FILE PAGES\n");
    return 2;
  }
  std::jthread fontconfigSetUp([] { FcInit(); });
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication qt(qtArgc, qtArgv);
  FirstPagePainted watcher;
  qt.installEventFilter(&watcher);
  tabulon::app::CTabulonApp app(tabulon::document::applicationProfile(), &tabulon::platform::systemPrinterCatalogue(),
                                std::cout, std::cerr);
  app.setWindowModeRunner(tabulon::app::runWindowMode);
  return app.run({argv[1]});
}
