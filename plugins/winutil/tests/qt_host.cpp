/*
 * Gives the tests a live Qt process to call plug-ins in. One application and one table of opened
 * libraries serve the whole program; both are created on first use and kept until exit. A test
 * builds a HostWindow, gets a library from plugin() and passes it to call(), which finds the
 * entry, converts the arguments, runs it and lets Qt handle pending events before the result is
 * returned. Failures to open, find or call are thrown as runtime_error.
 */
#include "plugins/winutil/tests/qt_host.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <stdexcept>

#include "text/cp932.h"

namespace winutil::testing {

QApplication& application() {
  // QApplication keeps references to argc and argv for its whole life, so they are static rather
  // than local.
  static int argc = 1;
  static char name[] = "winutil-tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: the plug-ins' widgets must not outlive their code.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

const brimble::PluginLibrary& plugin(const char* path) {
  application();
  // Never freed, so the references handed out stay valid to the end of the program.
  static std::map<std::string, std::unique_ptr<brimble::PluginLibrary>>* loaded =
      new std::map<std::string, std::unique_ptr<brimble::PluginLibrary>>;
  auto it = loaded->find(path);
  if (it == loaded->end()) {
    auto opened = brimble::PluginLibrary::open(path);
    // Throws before anything is stored, so a later call with the same path tries to open it again.
    if (auto* error = std::get_if<std::string>(&opened)) throw std::runtime_error(*error);
    it = loaded->emplace(path, std::make_unique<brimble::PluginLibrary>(
                                   std::move(std::get<brimble::PluginLibrary>(opened)))).first;
  }
  return *it->second;
}

int32_t call(const brimble::PluginLibrary& library, const char* entry, const std::vector<Arg>& args) {
  const brimble::EntryInfo* info = library.table().find(entry);
  if (info == nullptr) throw std::runtime_error(std::string("no entry ") + entry);
  std::vector<brimble::HostArgument> host;
  for (const Arg& a : args) {
    if (const auto* n = std::get_if<int32_t>(&a)) {
      host.push_back(brimble::HostArgument::integer(*n));
    } else {
      const std::string& s = std::get<std::string>(a);
      // Text that has no CP932 form is passed on as its UTF-8 bytes.
      host.push_back(brimble::HostArgument::text(tabulon::text::utf8ToCp932(s).value_or(s), 4096));
    }
  }
  auto result = brimble::callEntry(*info, host);
  if (auto* error = std::get_if<std::string>(&result)) throw std::runtime_error(*error);
  // Lets events the entry has queued take effect, so the caller can check the widgets at once.
  QCoreApplication::processEvents();
  return std::get<brimble::CallResult>(result).number;
}

HostWindow::HostWindow() {
  application();
  frame = new QMainWindow;
  frame->setWindowTitle("host frame");
  frame->menuBar()->addMenu("ファイル")->addAction("終了");
  auto* tools = frame->addToolBar("line");
  auto* line = new QFrame;
  line->setObjectName("BrimbleSTL");
  auto* lineLayout = new QHBoxLayout(line);
  statusLine = new QLabel("before", line);
  lineLayout->addWidget(statusLine);
  tools->addWidget(line);
  client = new QMdiArea;
  frame->setCentralWidget(client);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  for (const char* text : {"登録", "取消"}) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    layout->addWidget(b);
    // Keeps the order of creation: the two push buttons first, then the check box.
    buttons.push_back(b);
  }
  auto* check = new QCheckBox("check");
  layout->addWidget(check);
  buttons.push_back(check);
  // The area wraps body in a sub-window that takes ownership of it; inner is that wrapper, not
  // body.
  inner = client->addSubWindow(body);
  inner->setWindowTitle("document");
  inner->resize(300, 200);
  statusBar = frame->statusBar();
  statusBar->showMessage("Ready");
  frame->setGeometry(50, 60, 640, 480);
  frame->show();
  // The plug-ins take the active top-level window as the host's frame, so the window is shown and
  // activated, and the events are run, before a test can call them.
  frame->activateWindow();
  QCoreApplication::processEvents();
}

HostWindow::~HostWindow() {
  // Takes the menu, tool bar, MDI area and buttons with it as its children, so the other pointers
  // must not be deleted separately.
  delete frame;
  QCoreApplication::processEvents();
}

}  // namespace winutil::testing
