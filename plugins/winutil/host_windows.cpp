/*
 * Finds the host's windows among the Qt widgets of this process and changes their title bars and
 * buttons. The lookups build on each other: hostFrame picks the top-level window, frameClient the
 * widget filling it, and innerWindow the window or widget inside that. Title and button styles are
 * kept as numbers in dynamic properties on the widget, so a style read back is the one last set,
 * even where Qt cannot show all of it.
 */
#include "plugins/winutil/host_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace paneward {
namespace {

bool usable(const QWidget* w) {
  return w != nullptr && w->isWindow() && !w->property("brimbleToolWindow").toBool() &&
         !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
}

// Skips children that are windows themselves, such as dialogs owned by the parent.
QWidget* firstChildWidget(QWidget* parent) {
  if (parent == nullptr) return nullptr;
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isWindow()) return widget;
  }
  return nullptr;
}

}  // namespace

// Gives null when the process has no QApplication, since widgets cannot exist without one.
QWidget* hostFrame() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  QWidget* active = QApplication::activeWindow();
  // A window of ours (the progress window) stands for its owner.
  while (active != nullptr && !usable(active)) {
    active = active->parentWidget() != nullptr ? active->parentWidget()->window() : nullptr;
  }
  if (active != nullptr) return active;
  // Without an active window (the host is not in the foreground): its
  // visible main window.
  QWidget* fallback = nullptr;
  // A visible QMainWindow wins at once; otherwise the first other usable visible window is taken.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!usable(top) || !top->isVisible()) continue;
    if (qobject_cast<QMainWindow*>(top) != nullptr) return top;
    if (fallback == nullptr) fallback = top;
  }
  return fallback;
}

QWidget* frameClient(QWidget* frame) {
  if (auto* main = qobject_cast<QMainWindow*>(frame)) return main->centralWidget();
  return firstChildWidget(frame);
}

// In an MDI area this is the active subwindow or, if none is active, the topmost one, which is
// last in stacking order. A null frame or client gives null.
QWidget* innerWindow(QWidget* frame) {
  QWidget* client = frameClient(frame);
  if (auto* mdi = qobject_cast<QMdiArea*>(client)) {
    if (QMdiSubWindow* active = mdi->activeSubWindow()) return active;
    const auto windows = mdi->subWindowList(QMdiArea::StackingOrder);
    return windows.isEmpty() ? nullptr : windows.last();
  }
  return firstChildWidget(client);
}

// Going through uint32_t keeps a handle with its top bit set from being sign-extended: -2147483648
// becomes 0x80000000.
QWidget* windowByHandle(int32_t handle) {
  if (handle == 0) return nullptr;
  return QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle)));
}

// Bits stored by setTitleBits come first, because the flags alone can lack some of them. Without
// CustomizeWindowHint, Qt picks the default decorations, and all four bits are reported as set.
uint32_t titleBitsOf(const QWidget* window) {
  const QVariant kept = window->property(kTitleStyleProperty);
  if (kept.isValid()) return kept.toUInt();
  const Qt::WindowFlags flags = window->windowFlags();
  const bool custom = flags.testFlag(Qt::CustomizeWindowHint);
  uint32_t bits = 0;
  if (!custom || flags.testFlag(Qt::WindowTitleHint)) bits |= kCaption;
  if (!custom || flags.testFlag(Qt::WindowSystemMenuHint)) bits |= kSysMenu;
  if (!custom || flags.testFlag(Qt::WindowMinimizeButtonHint)) bits |= kMinimizeBox;
  if (!custom || flags.testFlag(Qt::WindowMaximizeButtonHint)) bits |= kMaximizeBox;
  return bits;
}

void setTitleBits(QWidget* window, uint32_t bits) {
  window->setProperty(kTitleStyleProperty, bits);
  // As on the host's platform, the buttons of the title bar need the system
  // menu, and everything needs the caption.
  const bool caption = (bits & kCaption) != 0;
  // With kCaption and kMaximizeBox but no kSysMenu, only the title is shown, yet titleBitsOf still
  // returns both bits.
  const bool menu = caption && (bits & kSysMenu) != 0;
  Qt::WindowFlags flags = window->windowFlags();
  flags |= Qt::CustomizeWindowHint;
  flags.setFlag(Qt::WindowTitleHint, caption);
  flags.setFlag(Qt::WindowSystemMenuHint, menu);
  flags.setFlag(Qt::WindowCloseButtonHint, menu);
  flags.setFlag(Qt::WindowMinimizeButtonHint, menu && (bits & kMinimizeBox) != 0);
  flags.setFlag(Qt::WindowMaximizeButtonHint, menu && (bits & kMaximizeBox) != 0);
  if (flags == window->windowFlags()) {
    window->show();
    return;
  }
  // Geometry and state are read before the flags change and put back after it; show is then needed
  // to bring the window back.
  const QRect geometry = window->geometry();
  const Qt::WindowStates states = window->windowState();
  window->setWindowFlags(flags);  // hides the window
  window->setGeometry(geometry);
  window->setWindowState(states);
  window->show();
}

uint32_t buttonStyleOf(const QWidget* button) {
  const QVariant style = button->property(kButtonStyleProperty);
  return style.isValid() ? style.toUInt() : 0u;
}

void setButtonStyle(QWidget* button, uint32_t style) {
  button->setProperty(kButtonStyleProperty, style);
  if (auto* push = qobject_cast<QPushButton*>(button)) {
    // Qt draws a push button's text aligned only across.
    const uint32_t across = style & 0x0300;
    // Only the two bits under 0x0300 count here: 0x0201 gives 0x0200, so "right", while neither or
    // both bits give "center". The full style stays in the property, and buttons of other classes
    // get nothing but that.
    const char* align = across == 0x0100 ? "left" : across == 0x0200 ? "right" : "center";
    push->setStyleSheet(QStringLiteral("text-align: %1;").arg(QLatin1String(align)));
  }
  const bool visible = button->isVisible();
  if (visible) button->show();
  // Unlike update, repaint draws at once without waiting for the event loop.
  button->repaint();
}

}  // namespace paneward
