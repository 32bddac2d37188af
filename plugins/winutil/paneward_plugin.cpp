// Paneward's exported functions and its bind table: show states, position,
// caption, title-bar style, status texts, button alignment, enabling and
// the menu bar of the host's windows. No function returns a result.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <cstdint>

#include "plugins/bind/bind_table.h"
#include "plugins/bind/host_args.h"
#include "plugins/bind/host_ui.h"
#include "plugins/winutil/host_text.h"
#include "plugins/winutil/host_windows.h"

namespace {

using namespace paneward;

using brimble::numberArgument;

// The literals are UTF-8 while the host expects its own encoding, hence winutil::toHost on the way
// out. The callers return straight after this, so a refused value leaves the widgets as they were.
void parameterError(const char* utf8) {
  brimble::showMessage(winutil::toHost(utf8), "Error", brimble::Icon::None);
}
constexpr const char* kExtraBits = "余分なパラメータが含まれています";
constexpr const char* kMissingBits = "パラメータが不足しています";

// "which" of the show functions: non-zero acts on the frame, anything but
// 1 on the inner window, the frame first.
template <class Action>
void forWhich(int32_t which, Action action) {
  QWidget* frame = hostFrame();
  if (frame == nullptr) return;
  // The two tests are not exclusive: 0 fails the first and passes the second, 1 does the reverse,
  // and 2 or -1 passes both.
  if (which != 0) action(frame);
  if (which != 1) {
    if (QWidget* inner = innerWindow(frame)) action(inner);
  }
}

// "which" of the title functions: non-zero the frame, 0 the inner window.
QWidget* chosenWindow(int32_t which) {
  QWidget* frame = hostFrame();
  // A missing frame comes back as null through this same return, so callers need a single null
  // test for both cases.
  if (frame == nullptr || which != 0) return frame;
  return innerWindow(frame);
}

// These classes share no base with a setText(), so each is tried in turn. A widget of another
// class gets its "text" property set instead.
void setChildText(QWidget* widget, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else {
    widget->setProperty("text", text);
  }
}

void restyleButtons(uint32_t clear, uint32_t set) {
  QWidget* frame = hostFrame();
  if (frame == nullptr) return;
  // findChildren() searches the whole tree below the frame, so buttons inside document windows are
  // restyled too.
  for (QAbstractButton* button : frame->findChildren<QAbstractButton*>()) {
    // Bits outside both masks survive: a style of 0x2001 with clear 0x0F00 and set 0x0D00 becomes
    // 0x2D01.
    setButtonStyle(button, (buttonStyleOf(button) & ~clear) | set);
  }
}

// Then the frame change, as for the title-bar styles: the window is shown.
void setDisabled(int32_t handle, bool disabled) {
  QWidget* target = handle != 0 ? windowByHandle(handle) : frameClient(hostFrame());
  if (target == nullptr) return;
  // Qt passes the disabled state down to child widgets, so disabling the client area also blocks
  // the controls inside it.
  target->setEnabled(!disabled);
  target->show();
}

}  // namespace

extern "C" {

BRIMBLE_EXPORT void Show_Max(int32_t* which) {
  forWhich(numberArgument(which), [](QWidget* w) { w->showMaximized(); });
}

BRIMBLE_EXPORT void Show_Min(int32_t* which) {
  forWhich(numberArgument(which), [](QWidget* w) { w->showMinimized(); });
}

// showNormal() clears both the maximized and the minimized state, so it undoes Show_Max as well as
// Show_Min.
BRIMBLE_EXPORT void Show_Res(int32_t* which) {
  forWhich(numberArgument(which), [](QWidget* w) { w->showNormal(); });
}

BRIMBLE_EXPORT void Show_Hid() {
  if (QWidget* frame = hostFrame()) {
    if (QWidget* inner = innerWindow(frame)) inner->hide();
  }
}

BRIMBLE_EXPORT void Bwin_Mov(int32_t* left, int32_t* top, int32_t* width, int32_t* height) {
  QWidget* frame = hostFrame();
  if (frame == nullptr) return;
  // The rectangle is the outer one, title bar and borders included.
  const QSize extra = frame->frameGeometry().size() - frame->geometry().size();
  // For a top-level window move() takes the outer corner but resize() takes the size without
  // decorations, so only the size is corrected: 500 wide with 8 pixels of borders is resized to
  // 492. The clamp at 0 covers a request smaller than the decorations.
  frame->move(numberArgument(left), numberArgument(top));
  frame->resize(std::max(0, numberArgument(width) - extra.width()),
                std::max(0, numberArgument(height) - extra.height()));
  frame->update();
}

BRIMBLE_EXPORT void Set_Titl(int32_t* which, char* caption) {
  if (QWidget* window = chosenWindow(numberArgument(which))) window->setWindowTitle(winutil::fromHost(caption));
}

BRIMBLE_EXPORT void No_Title(int32_t* which) {
  if (QWidget* window = chosenWindow(numberArgument(which))) setTitleBits(window, titleBitsOf(window) & ~kTitleBits);
}

BRIMBLE_EXPORT void Re_Title(int32_t* which) {
  if (QWidget* window = chosenWindow(numberArgument(which))) setTitleBits(window, titleBitsOf(window) | kTitleBits);
}

// The minimize and maximize bits stay in the stored style: 0x00CB0000 becomes 0x00C30000.
BRIMBLE_EXPORT void No_Sysmn(int32_t* which) {
  if (QWidget* window = chosenWindow(numberArgument(which))) setTitleBits(window, titleBitsOf(window) & ~kSysMenu);
}

BRIMBLE_EXPORT void Set_Stat(char* text) {
  QWidget* frame = hostFrame();
  if (frame == nullptr) return;
  QWidget* line = frame->findChild<QWidget*>(QStringLiteral("BrimbleSTL"));
  if (line == nullptr) return;
  for (QObject* child : line->children()) {
    // children() also lists objects that are not widgets, such as the layout. The cast skips
    // those, and the first real widget takes the text.
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      setChildText(widget, winutil::fromHost(text));
      return;
    }
  }
}

BRIMBLE_EXPORT void Set_SWin(int32_t* drawingType, char* text) {
  constexpr uint32_t kAllowed = 0x0100 | 0x0200 | 0x0400 | 0x1000;
  const auto type = static_cast<uint32_t>(numberArgument(drawingType));
  // The cast to unsigned keeps the high bits of a negative number, so -1 is refused as well. The
  // check comes before the window lookup, so the message appears even without a host window.
  if ((type & ~kAllowed) != 0) {
    parameterError(kExtraBits);
    return;
  }
  QWidget* frame = hostFrame();
  if (frame == nullptr) return;
  auto* bar = frame->findChild<QStatusBar*>();
  if (bar == nullptr) return;
  bar->setProperty("drawingType", type);
  // Of the accepted bits just 0x0400 changes the layout here; the others are recorded in the
  // property.
  bar->setLayoutDirection((type & 0x0400) != 0 ? Qt::RightToLeft : Qt::LeftToRight);
  bar->showMessage(winutil::fromHost(text));
}

BRIMBLE_EXPORT void Btn_Mlti() { restyleButtons(kAlignmentBits, kMultiLine); }

BRIMBLE_EXPORT void Btn_TPos(int32_t* alignment) {
  const auto bits = static_cast<uint32_t>(numberArgument(alignment));
  if ((bits & ~kAlignmentBits) != 0) {
    parameterError(kExtraBits);
    return;
  }
  // One bit from each pair is required: 0x0D00 holds 0x0100 and 0x0C00 and passes, while 0x0100
  // alone has nothing from 0x0C00 and is refused.
  if ((bits & 0x0300) == 0 || (bits & 0x0C00) == 0) {
    parameterError(kMissingBits);
    return;
  }
  restyleButtons(kAlignmentBits, bits);
}

BRIMBLE_EXPORT void Win_Disb(int32_t* handle) { setDisabled(numberArgument(handle), true); }

BRIMBLE_EXPORT void Win_Enab(int32_t* handle) { setDisabled(numberArgument(handle), false); }

BRIMBLE_EXPORT void No_DMenu() {
  QWidget* frame = hostFrame();
  if (frame == nullptr) return;
  if (auto* main = qobject_cast<QMainWindow*>(frame)) {
    // menuWidget() returns null when there is no menu, whereas menuBar() would create an empty
    // one.
    if (QWidget* menu = main->menuWidget()) {
      // Detached before the delete, so the main window's layout no longer refers to the menu. The
      // direct delete makes it gone by the time the call returns.
      main->setMenuWidget(nullptr);
      delete menu;
    }
    return;
  }
  // findChild() may give null here, and deleting null does nothing.
  delete frame->findChild<QMenuBar*>();
}

}  // extern "C"

// Each signature must agree with the function's parameters in number and order, L for an integer
// and A for a text: Set_Titl takes an int32_t* and then a char*, hence "LA".
BRIMBLE_BIND_TABLE("Paneward",
    BRIMBLE_ENTRY(Show_Max, "L"),
    BRIMBLE_ENTRY(Show_Min, "L"),
    BRIMBLE_ENTRY(Show_Hid, ""),
    BRIMBLE_ENTRY(Show_Res, "L"),
    BRIMBLE_ENTRY(Bwin_Mov, "LLLL"),
    BRIMBLE_ENTRY(Set_Titl, "LA"),
    BRIMBLE_ENTRY(No_Title, "L"),
    BRIMBLE_ENTRY(Re_Title, "L"),
    BRIMBLE_ENTRY(No_Sysmn, "L"),
    BRIMBLE_ENTRY(Set_Stat, "A"),
    BRIMBLE_ENTRY(Set_SWin, "LA"),
    BRIMBLE_ENTRY(Btn_Mlti, ""),
    BRIMBLE_ENTRY(Btn_TPos, "L"),
    BRIMBLE_ENTRY(Win_Disb, "L"),
    BRIMBLE_ENTRY(Win_Enab, "L"),
    BRIMBLE_ENTRY(No_DMenu, ""));
