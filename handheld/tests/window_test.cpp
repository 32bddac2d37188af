// Inside a Qt application: the progress windows, the abort button, and
// calls made from the host's own event handlers during a transfer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "pty_terminal.h"
#include "revadedi32.h"
#include "temp_dir.h"

namespace revadedi {
namespace {

using kpxsim::PtyTerminal;
using testing::TempDir;

// A slow terminal, so the window is seen at every step of a short transfer.
kpxsim::TerminalOptions quickTerminal() {
  // The qualified name matters: an unqualified call would find this function itself and recurse
  // forever.
  kpxsim::TerminalOptions o = kpxsim::quickTerminal();
  o.paceMs = 40;
  return o;
}

QApplication& app() {
  // QApplication keeps references to argc and argv, so they must live as long as it does. The
  // object is created on the first call and shared by all tests, since a process may hold only
  // one.
  static int argc = 1;
  static char name[] = "window_test";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

QDialog* progressDialog() {
  // The window belongs to the library, so it is found by its title prefix, with two spaces after
  // KPX. The result is null before it is shown and after it is closed.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle().startsWith("KPX  ")) return d;
  return nullptr;
}

// What the host saw of the window while the transfer ran.
struct Seen {
  QString title;
  QSize size;
  QPoint position;
  QStringList texts;  // label texts
  QString button;
  bool barDrawn = false;
};

// Calls `during` from the event loop while ExecCarrack runs.
int execWatching(const std::string& command, const std::function<void(QDialog*)>& during) {
  QTimer timer;
  timer.setInterval(1);
  // The timer fires only while ExecCarrack itself runs the event loop on this thread. The callback
  // gets null when no progress window is visible, so it has to check. The timer is local and ends
  // with the call.
  QObject::connect(&timer, &QTimer::timeout, [&] { during(progressDialog()); });
  timer.start();
  char name[16] = {};
  return ExecCarrack(nullptr, command.c_str(), name);
}

void look(QDialog* d, Seen& seen) {
  // Ticks without a window change nothing, so what was last seen survives the closing of the
  // window.
  if (!d) return;
  seen.title = d->windowTitle();
  seen.size = d->size();
  seen.position = d->pos();
  // Label texts change during the transfer, so every distinct one is collected, while the title,
  // size and position keep just the latest value.
  for (QLabel* l : d->findChildren<QLabel*>())
    if (!seen.texts.contains(l->text())) seen.texts << l->text();
  if (auto* b = d->findChild<QPushButton*>()) seen.button = b->text();
  // The bar has no known type here: a child that is neither label nor button is taken for it, and
  // grabbing it forces it to paint.
  for (QWidget* w : d->findChildren<QWidget*>())
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QPushButton*>(w)) seen.barDrawn = !w->grab().isNull();
}

TEST(ProgressWindow, CounterWindowWhileSending) {
  app();
  TempDir dir;
  PtyTerminal terminal(21);
  dir.write("ITEMS.DAT", "aa\r\nbb\r\ncc\r\n");
  terminal.receive(quickTerminal());
  Seen seen;
  // With a number, +X and +Y place the window, which is checked against (120, 80) below; a bare +X
  // selects binary mode instead.
  EXPECT_EQ(execWatching(dir / "ITEMS.DAT +F2 +P21 +X120 +Y80", [&](QDialog* d) { look(d, seen); }), 0);
  EXPECT_TRUE(terminal.report().ok);
  EXPECT_EQ(seen.title, QString::fromUtf8("KPX  送信中"));
  EXPECT_EQ(seen.button, QString::fromUtf8("中断"));
  EXPECT_TRUE(seen.texts.contains("ITEMS.DAT")) << seen.texts.join("|").toStdString();
  bool counter = false;
  // The counter is two numbers of five digits, such as "00001 / 00003"; one matching text among
  // all those seen is enough.
  for (const QString& t : seen.texts) counter |= QRegularExpression("^\\d{5} / \\d{5}$").match(t).hasMatch();
  EXPECT_TRUE(counter) << seen.texts.join("|").toStdString();
  EXPECT_EQ(seen.position, QPoint(120, 80));
  EXPECT_GT(seen.size.width(), seen.size.height());
  EXPECT_EQ(progressDialog(), nullptr);  // gone after the call
}

TEST(ProgressWindow, BarWindowWhileReceiving) {
  app();
  TempDir dir;
  PtyTerminal terminal(22);
  kpxsim::TerminalFile f;
  f.name = "BAR.DAT";
  f.fields.push(3);
  for (int i = 0; i < 5; ++i) f.records.push_back({'x', 'y', static_cast<uint8_t>('0' + i)});
  terminal.send(quickTerminal(), f);
  Seen seen;
  EXPECT_EQ(execWatching(dir / "(file) +R +V2 +P22", [&](QDialog* d) { look(d, seen); }), 0);
  EXPECT_EQ(seen.title, QString::fromUtf8("KPX  受信中"));
  EXPECT_TRUE(seen.barDrawn);
  EXPECT_TRUE(seen.texts.contains("BAR.DAT"));
  // The bar window is 130 x 47 dialog units, wider than the counter's 90 x 44.
  EXPECT_GT(seen.size.width() * 44, seen.size.height() * 90);
  EXPECT_EQ(dir.read("BAR.DAT"), "xy0\r\nxy1\r\nxy2\r\nxy3\r\nxy4\r\n");
}

TEST(ProgressWindow, ButtonAbortsTheTransfer) {
  app();
  TempDir dir;
  PtyTerminal terminal(23);
  kpxsim::TerminalOptions o = quickTerminal();
  o.faults.drop = 1.0;  // nothing gets through: the call waits until aborted
  kpxsim::TerminalFile f;
  f.name = "STOP.DAT";
  f.fields.push(1);
  f.records.push_back({'s'});
  terminal.send(o, f);
  int ticks = 0;
  int rc = execWatching(dir / "(file) +R +P23", [&](QDialog* d) {
    // Counts only ticks with a visible window and clicks at the 50th. The equality makes it a
    // single click, even if further ticks arrive before the window closes.
    if (d && ++ticks == 50) d->findChild<QPushButton*>()->click();
  });
  EXPECT_EQ(rc, 90);
  // As with AbortCarrack, the button leaves no partial file.
  EXPECT_EQ(dir.listing(), "");
}

TEST(ProgressWindow, CallsFromTheHostDuringATransferAreRefused) {
  app();
  TempDir dir;
  for (bool receive : {false, true}) {
    PtyTerminal terminal(24);
    dir.write("R.DAT", "1\r\n2\r\n");
    if (receive) {
      kpxsim::TerminalFile f;
      f.name = "R.DAT";
      f.fields.push(1);
      f.records = {{'1'}, {'2'}};
      terminal.send(quickTerminal(), f);
    } else {
      terminal.receive(quickTerminal());
    }
    // -1 means not tried yet. The first tick makes the nested call and stores its result, so later
    // ticks do not repeat it.
    int nested = -1;
    const std::string command = dir / (receive ? "(file) +R -V +P24" : "R.DAT +F1 -V +P24");
    int rc = execWatching(command, [&](QDialog*) {
      if (nested < 0) {
        char name[16] = {};
        nested = ExecCarrack(nullptr, (dir / "R.DAT +F1 -V +P24").c_str(), name);
      }
    });
    // The refusal must not disturb the running transfer, which still ends with 0. The nested call
    // gets 60 during a send and 61 during a receive.
    EXPECT_EQ(rc, 0) << receive;
    EXPECT_EQ(nested, receive ? 61 : 60);
    EXPECT_TRUE(terminal.report().ok);
  }
}

}  // namespace
}  // namespace revadedi
