// The three program texts of a form (before, instead of and after
// printing): placeholders and running them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/form_setting.h"
#include "platform/process.h"

namespace tabulon::print {

// Replaces the placeholders of a program text, in this order, each
// everywhere it occurs (case counts), scanning left to right and going on
// after each inserted value: %l FormLines, %c FormWords, %t Tabs, %f
// YPitch, %e ESCCode, %x FSCode, %m LeftMargin, %v UpMargin, %d the
// character kind letter (P, H, I) and XPitch, %n the data file's path.
// `text` and the result are in the encoding of the values given; the
// setting's code strings are inserted as they are stored.
std::string expandPlaceholders(std::string_view text, const document::FormSetting& setting,
                               std::string_view dataPath);

// Letter of the "%d" placeholder for a character kind: P (pica), H
// (half-width), I (image). Kinds without a letter of their own are drawn
// as pica, so they get P.
char fontKindLetter(int fontKind);

// The argument words a program text runs as: the CP932 text is decoded,
// split into words (double quotes group, no shell) and the placeholders
// are replaced inside each word, so a path with blanks stays one word.
std::vector<std::string> programWords(std::string_view cp932Text, const document::FormSetting& setting,
                                      std::string_view dataPathUtf8);

// Hooks for the main window while a program runs (minimised unless the
// job is a direct print). Empty functions are skipped.
struct WindowHooks {
  void (*minimise)(void* context) = nullptr;
  void (*restore)(void* context) = nullptr;
  void* context = nullptr;
};

// Runs a program text and waits for it. A program that cannot be started
// or fails is not reported: the outcome is returned for logging only.
platform::ProcessOutcome runProgramText(std::string_view cp932Text, const document::FormSetting& setting,
                                        std::string_view dataPathUtf8, bool direct,
                                        const WindowHooks& hooks = {});

}  // namespace tabulon::print
