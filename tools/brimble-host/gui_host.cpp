// brimble-host --gui: the host as a Qt application with a small sample
// window, so that Gaugebox, Paneward and the plug-ins' message boxes can be
// tried by hand or driven by a script.
#include "tools/brimble-host/gui_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/host_ui_hook.h"
#include "tools/brimble-host/host_commands.h"
#include "tools/brimble-host/host_console.h"

namespace brimble::host {
namespace {

// Goes to stdout for --help and to stderr after an unknown option. The widget names and command
// words quoted here are those that makeSampleHost() and execute() use, so they have to change
// together.
const char kGuiUsage[] =
    "usage: brimble-host --gui [OPTIONS] [LIB FUNCTION ARG...]\n"
    "Runs a Qt application with a sample host window: a main window (the frame)\n"
    "with a menu bar, a tool bar holding the status line \"BrimbleSTL\" (a label\n"
    "inside), an MDI area whose document window \"伝票入力\" holds the buttons\n"
    "登録, 取消, 検索 and a check box, and a status bar.\n"
    "\n"
    "With LIB FUNCTION ARG... the call is made once the window is shown, its\n"
    "result printed as by brimble-host, and the program ends (with --state the\n"
    "window's state is printed after the call). Without them, commands are read\n"
    "from standard input, one a line, while the window stays live:\n"
    "  LIB FUNCTION ARG...   call an entry (double quotes group words)\n"
    "  state                 print the windows' state as one JSON line (the frame's\n"
    "                        \"handle\" can be passed as a window handle)\n"
    "  wait MS               let the event loop run MS milliseconds\n"
    "  quit                  end (so does the end of the input)\n"
    "Options:\n"
    "  --alpha-size=N   bytes of each A argument buffer (default 4096)\n"
    "  --cp932-args     A arguments are CP932 bytes already, not UTF-8\n"
    "  --answer=LIST    answers for the plug-ins' questions (yes, no, ok, cancel)\n"
    "  --boxes          show the plug-ins' messages and questions as Qt boxes;\n"
    "                   by default they are printed to stderr and answered from\n"
    "                   --answer, else with their default button\n"
    "  --state          print the state after a one-shot call\n"
    "  --stay           keep running after the input ends, until the window closes\n"
    "Without a display (no DISPLAY or WAYLAND_DISPLAY) it draws off screen.\n";

// Splits a command line into words; double quotes group, "" inside quotes
// is one quote.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // inWord is kept apart from the length of word so that an empty pair of quotes still counts: Ask
  // "" gives two words, the second one empty.
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Has to be tested before the closing quote: "a""b" gives a"b, whereas closing and reopening
      // at the pair would give ab.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      // A quote inside a word continues it, so ab"c d" is the single word abc d.
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Further blanks in a run find inWord false and add nothing. Carriage return counts as a
      // blank, so lines ending in CR LF leave no stray character on the last word.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it. A quote left open is accepted and runs to the end of the
  // line.
  if (inWord) words.push_back(word);
  return words;
}

// The sample host window.
QMainWindow* makeSampleHost() {
  // The frame has no parent, so nothing in Qt deletes it; closeAll() does, together with
  // everything placed in it. The object names set below are what stateJson() searches for or
  // prints.
  auto* frame = new QMainWindow;
  frame->setObjectName("frame");
  frame->setWindowTitle(QStringLiteral("Brimble host"));
  QMenu* file = frame->menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  // Closing the frame ends app.exec() once no other window is open, because runGuiHost() turns on
  // quitting with the last window.
  file->addAction(QStringLiteral("終了(&X)"), frame, &QWidget::close);
  frame->menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));

  auto* tools = frame->addToolBar(QStringLiteral("status line"));
  auto* line = new QFrame;
  line->setObjectName("BrimbleSTL");
  auto* lineLayout = new QHBoxLayout(line);
  lineLayout->setContentsMargins(4, 0, 4, 0);
  auto* lineText = new QLabel(QStringLiteral("伝票を入力してください"), line);
  lineText->setObjectName("statusLineText");
  lineLayout->addWidget(lineText);
  tools->addWidget(line);

  auto* client = new QMdiArea;
  client->setObjectName("client");
  frame->setCentralWidget(client);
  auto* document = new QWidget;
  document->setObjectName("documentBody");
  auto* layout = new QVBoxLayout(document);
  // Widgets made without a parent, as here, get document as their parent when they are added to
  // its layout.
  layout->addWidget(new QLabel(QStringLiteral("得意先コード")));
  // Each text doubles as the object name, so a script can still recognise a button after a plug-in
  // has changed its text.
  for (const char* text : {"登録", "取消", "検索"}) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(QString::fromUtf8(text));
    layout->addWidget(button);
  }
  auto* check = new QCheckBox(QStringLiteral("控えを印刷"));
  check->setObjectName("控えを印刷");
  layout->addWidget(check);
  // The MDI area wraps document in a sub-window and owns both. Title and size are set on the
  // wrapper, since that is the widget windowJson() reports as "inner".
  QMdiSubWindow* sub = client->addSubWindow(document);
  sub->setObjectName("document");
  sub->setWindowTitle(QStringLiteral("伝票入力"));
  sub->resize(360, 260);

  frame->statusBar()->showMessage(QStringLiteral("Ready"));
  frame->resize(800, 600);
  return frame;
}

QJsonObject rectJson(const QRect& r) {
  return QJsonObject{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

QJsonObject windowJson(const QWidget* w) {
  const Qt::WindowFlags f = w->windowFlags();
  // Without CustomizeWindowHint a window has its default decorations, so all four parts are
  // reported as present. With it only the flagged ones count: custom plus WindowTitleHint alone
  // gives titleBar true and the other three false.
  const bool custom = f.testFlag(Qt::CustomizeWindowHint);
  // The state is a set of bits. Minimized is tested first, so a maximized window that was then
  // minimized reports "minimized".
  const Qt::WindowStates s = w->windowState();
  return QJsonObject{
      {"title", w->windowTitle()},
      {"visible", w->isVisible()},
      {"enabled", w->isEnabled()},
      {"state", s.testFlag(Qt::WindowMinimized)   ? "minimized"
                : s.testFlag(Qt::WindowMaximized) ? "maximized"
                                                  : "normal"},
      {"geometry", rectJson(w->geometry())},
      {"frameGeometry", rectJson(w->frameGeometry())},
      {"titleBar", !custom || f.testFlag(Qt::WindowTitleHint)},
      {"systemMenu", !custom || f.testFlag(Qt::WindowSystemMenuHint)},
      {"minimizeBox", !custom || f.testFlag(Qt::WindowMinimizeButtonHint)},
      {"maximizeBox", !custom || f.testFlag(Qt::WindowMaximizeButtonHint)},
  };
}

// Reads the live widgets anew at each call, so it shows what a plug-in has changed since. A widget
// that is not found leaves its key out, and a null frame gives an empty object.
QJsonObject stateJson(QMainWindow* frame) {
  QJsonObject out;
  if (frame == nullptr) return out;
  out["frame"] = windowJson(frame);
  // The handle a script may pass as a window handle (Gaugebox's owner).
  QJsonObject frameJson = out["frame"].toObject();
  // toObject() returns a copy, hence the store back into out below. winId() creates the native
  // window if there is none yet, and the cast is needed because JSON values take no unsigned
  // integer.
  frameJson["handle"] = static_cast<qint64>(frame->winId());
  out["frame"] = frameJson;
  if (auto* mdi = qobject_cast<QMdiArea*>(frame->centralWidget())) {
    out["clientEnabled"] = mdi->isEnabled();
    const auto subs = mdi->subWindowList();
    // The list is in creation order, so the first entry is the sample document as long as it
    // exists, whichever window is active.
    if (!subs.isEmpty()) out["inner"] = windowJson(subs.first());
  }
  // menuBar() would create an empty menu bar where none exists, and statusBar() likewise, so both
  // are looked up in ways that leave the frame unchanged.
  out["menuBar"] = frame->menuWidget() != nullptr;
  if (auto* bar = frame->findChild<QStatusBar*>()) {
    // drawingType is a dynamic property; it reads as 0 while nobody has set it, as does
    // buttonStyle below.
    out["statusBar"] = QJsonObject{{"text", bar->currentMessage()},
                                   {"drawingType", bar->property("drawingType").toInt()}};
  }
  if (auto* line = frame->findChild<QLabel*>("statusLineText")) out["statusLine"] = line->text();
  QJsonArray buttons;
  for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
    // Leaves out the buttons Qt makes for itself, such as the tool bar's extension button, which
    // have no name or one starting with qt_.
    if (b->objectName().isEmpty() || b->objectName().startsWith("qt_")) continue;
    buttons.append(QJsonObject{{"name", b->objectName()},
                               {"text", b->text()},
                               {"enabled", b->isEnabled()},
                               {"style", static_cast<int>(b->property("buttonStyle").toUInt())}});
  }
  out["buttons"] = buttons;
  // The gauge is a top-level window, so it is sought among all those of the application. If
  // several carry the name, the last one visited overwrites the others.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "GaugeboxWindow") continue;
    QJsonObject gauge{{"title", top->windowTitle()}, {"visible", top->isVisible()},
                      {"geometry", rectJson(top->geometry())}};
    if (auto* t = top->findChild<QLabel*>("text1000")) gauge["text1"] = t->text();
    if (auto* t = top->findChild<QLabel*>("text1001")) gauge["text2"] = t->text();
    if (auto* bar = top->findChild<QProgressBar*>("progress1003")) {
      gauge["minimum"] = bar->minimum();
      gauge["maximum"] = bar->maximum();
      gauge["position"] = bar->value();
    }
    out["gauge"] = gauge;
  }
  return out;
}

// Keeps each library it opens until it is destroyed, so a plug-in's state and windows last from
// one command to the next. The answers and the frame belong to runGuiHost(); the answers must
// outlive this object, because the hooks hold their address.
class GuiHost {
 public:
  GuiHost(CallOptions options, Answers& answers, QMainWindow* frame)
      : options_(options), answers_(answers), frame_(frame) {}

  // Runs one command line; false when it asks to end.
  bool execute(const std::string& line) {
    const std::vector<std::string> words = splitWords(line);
    // A first word that is empty, from "" on the line, is allowed here: index 0 of an empty string
    // is its terminating null.
    if (words.empty() || words[0][0] == '#') return true;
    if (words[0] == "quit") return false;
    if (words[0] == "state") {
      printState();
    } else if (words[0] == "wait") {
      // A missing number, or a word that is not one, gives 0, and the loop below does not run.
      const int ms = words.size() > 1 ? std::atoi(words[1].c_str()) : 0;
      QElapsedTimer timer;
      // Each pass is limited to about 10 ms, so that a steady stream of events cannot keep the
      // elapsed time from being checked.
      timer.start();
      while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else if (words.size() < 2) {
      // A malformed line is only reported; true is still returned and the session goes on.
      std::fprintf(stderr, "brimble-host: a call needs LIB and FUNCTION: %s\n", line.c_str());
    } else {
      // The outcome is ignored on purpose: a failed call has already given its reason on stderr,
      // and the next line is still run. With just two words the argument list is empty.
      call(words[0], words[1], std::vector<std::string>(words.begin() + 2, words.end()));
    }
    // Output to a pipe is buffered in blocks, so without this a driving script would wait for a
    // result that has not left the process.
    std::fflush(stdout);
    return true;
  }

  // Returns false both when the library cannot be opened and when the call fails. The one-shot
  // mode turns that into the exit status.
  bool call(const std::string& path, const std::string& function, const std::vector<std::string>& args) {
    const PluginLibrary* library = load(path);
    if (library == nullptr) return false;
    const bool ok = callAndPrint(library->table(), function, args, options_);
    // Lets the windows catch up with what the call changed before the next command looks at them.
    QCoreApplication::processEvents();
    std::fflush(stdout);
    return ok;
  }

  void printState() {
    // Pending events are handled first, so that the state printed is the settled one.
    QCoreApplication::processEvents();
    // The compact form has no line breaks, which keeps the whole state on the one line a script
    // reads.
    const QByteArray json = QJsonDocument(stateJson(frame_)).toJson(QJsonDocument::Compact);
    std::printf("state: %s\n", json.constData());
    std::fflush(stdout);
  }

  // Has to be set before the first call: load() looks at it only when it opens a library, so a
  // later change leaves loaded ones as they are.
  bool useBoxes = false;

 private:
  // The key is the path as typed, so two spellings of one file make two entries. Entries are not
  // removed while the host lives, so the returned pointer stays valid as long.
  const PluginLibrary* load(const std::string& path) {
    auto it = libraries_.find(path);
    if (it != libraries_.end()) return it->second.get();
    auto opened = PluginLibrary::open(path);
    // A failure is not remembered; the next command naming this path tries to open it again.
    if (auto* error = std::get_if<std::string>(&opened)) {
      std::fprintf(stderr, "brimble-host: %s\n", error->c_str());
      return nullptr;
    }
    auto library = std::make_unique<PluginLibrary>(std::move(std::get<PluginLibrary>(opened)));
    if (!useBoxes) {
      // The symbol is optional: a library without it is used all the same, with no hook set.
      auto setHook = reinterpret_cast<BrimbleSetUiHookFunction>(library->symbol("brimble_set_ui_hook"));
      // All libraries share one queue, so questions from different plug-ins take the answers in
      // the order they are asked.
      if (setHook != nullptr) setHook(&answeringHook, &answers_);
    }
    return libraries_.emplace(path, std::move(library)).first->second.get();
  }

  CallOptions options_;
  Answers& answers_;
  QMainWindow* frame_;
  std::map<std::string, std::unique_ptr<PluginLibrary>> libraries_;
};

// Windows that plug-ins made must go before the plug-ins are unloaded.
void closeAll() {
  QList<QPointer<QWidget>> tops;
  for (QWidget* top : QApplication::topLevelWidgets()) tops.append(top);
  // Deleting one window also deletes its children, which may be top-level windows further on in
  // the list. Their QPointers are then null, and deleting null does nothing.
  for (const QPointer<QWidget>& top : tops) delete top.data();
}

}  // namespace

// Returns 2 for a bad command line or a failed one-shot call, 0 for --help, otherwise mostly the
// event loop's status. Locals are destroyed in reverse order, so the libraries in host go before
// app and answers; closeAll() has to run before that on both paths.
int runGuiHost(int argc, char** argv) {
  CallOptions options;
  Answers answers;  // outlives the libraries, whose hooks answer from it
  bool boxes = false, printState = false, stay = false;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string option = argv[i];
    const SharedOption shared = takeSharedOption(option, options, answers);
    if (shared == SharedOption::Bad) return 2;
    // --gui may stand anywhere among the options. Those before it, which main() has already
    // parsed, are parsed again into this function's own objects, so an answer list is not queued
    // twice.
    if (shared == SharedOption::Taken || option == "--gui") continue;
    if (option == "--boxes") {
      boxes = true;
    } else if (option == "--state") {
      printState = true;
    } else if (option == "--stay") {
      stay = true;
    } else if (option == "--help") {
      std::fputs(kGuiUsage, stdout);
      return 0;
    } else if (option == "--") {
      // Steps past the "--", so that LIB itself may begin with two dashes.
      ++i;
      break;
    } else {
      std::fprintf(stderr, "brimble-host: unknown option %s\n%s", option.c_str(), kGuiUsage);
      return 2;
    }
  }
  // True when exactly one word is left. With none left, i equals argc and commands are read from
  // standard input instead.
  if (i < argc && i + 1 >= argc) {
    std::fputs("brimble-host: --gui needs FUNCTION after LIB\n", stderr);
    return 2;
  }

  // Without a display the window is drawn off screen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Qt gets the program name alone, so it cannot take words meant for a plug-in as its own
  // options. Both variables must live as long as app, which keeps referring to them.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  // The platform is chosen during construction, so the environment variable has to be set before
  // this line.
  QApplication app(qtArgc, qtArgv);
  app.setQuitOnLastWindowClosed(true);
  QMainWindow* frame = makeSampleHost();
  frame->show();
  frame->activateWindow();
  frame->raise();
  QCoreApplication::processEvents();

  GuiHost host(options, answers, frame);
  host.useBoxes = boxes;

  if (i < argc) {
    const bool ok = host.call(argv[i], argv[i + 1], std::vector<std::string>(argv + i + 2, argv + argc));
    if (printState) host.printState();
    // With --stay the status is the event loop's, and a failed call shows only on stderr.
    const int status = stay ? app.exec() : (ok ? 0 : 2);
    closeAll();
    return status;
  }

  // Holds the bytes after the last newline: if a read ends in "state\nqu", state is run and qu
  // waits for the rest of its line.
  std::string pending;
  QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
    // Calls let the event loop run; no second read may start meanwhile.
    notifier.setEnabled(false);
    char buf[4096];
    // One read per activation; a second could block the window when no more input is there.
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      notifier.setEnabled(false);
      // A last line without a newline is still run, and quit there overrides --stay.
      if (!pending.empty() && !host.execute(pending)) stay = false;
      if (!stay) app.quit();
      return;
    }
    pending.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      // On quit the notifier stays off and the lines left in pending are dropped.
      if (!host.execute(line)) {
        app.quit();
        return;
      }
    }
    // Turned on again only after all complete lines have run. Input that arrived meanwhile
    // activates it at once.
    notifier.setEnabled(true);
  });
  const int status = app.exec();
  closeAll();
  return status;
}

}  // namespace brimble::host
