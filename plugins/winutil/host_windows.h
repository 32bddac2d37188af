// The host's windows as Paneward reaches them: the frame is the active
// top-level window, its inner window the first child of its client area
// (the central widget; in an MDI area the topmost document window).
#pragma once

#include <QWidget>

#include <cstdint>

namespace paneward {

// Null outside a Qt application or when the host shows no window.
QWidget* hostFrame();
// The frame's first child: a main window's central widget.
QWidget* frameClient(QWidget* frame);
QWidget* innerWindow(QWidget* frame);
// A widget by its native window handle; null when there is none.
QWidget* windowByHandle(int32_t handle);

// Title-bar style bits as the host writes them, and their Qt window flags.
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kSysMenu = 0x00080000;
constexpr uint32_t kMinimizeBox = 0x00020000;
constexpr uint32_t kMaximizeBox = 0x00010000;
constexpr uint32_t kTitleBits = kCaption | kSysMenu | kMinimizeBox | kMaximizeBox;

// The bits last set are kept in the window's "titleStyle" property, since
// Qt cannot show every combination (no buttons without the system menu).
constexpr const char* kTitleStyleProperty = "titleStyle";
uint32_t titleBitsOf(const QWidget* window);
// Sets the window's title-bar hints from the bits, then applies the
// change: the same size, position and stacking, and the window shown.
void setTitleBits(QWidget* window, uint32_t bits);

// Button styles: alignment bits 0x0F00 and the multi-line bit 0x2000, kept
// in the button's "buttonStyle" property and shown through its text
// alignment.
constexpr uint32_t kAlignmentBits = 0x0F00;
constexpr uint32_t kMultiLine = 0x2000;
constexpr const char* kButtonStyleProperty = "buttonStyle";
void setButtonStyle(QWidget* button, uint32_t style);
uint32_t buttonStyleOf(const QWidget* button);

}  // namespace paneward
