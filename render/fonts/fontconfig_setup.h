// fontconfig reads its whole configuration (several milliseconds) the
// first time it is used. A program may start that on a thread of its own
// early, beside its other start-up work; every use of fontconfig then
// waits for that set-up to end instead of racing it and loading a second
// configuration beside it.
#pragma once

namespace tabulon::render::fonts {

// Who may call fontconfig in the program: only through the functions of
// this folder, which wait for the set-up, or also a toolkit on its own.
enum class FontconfigUsers { OnlyThroughThis, AlsoOthers };

class FontFace;

// Starts reading the configuration on a thread of its own (once). When
// only this folder uses fontconfig, the set-up loads the configuration
// itself and skips what only fontconfig's listing tools need, then opens
// the usual faces and hands each to `afterOpening` when given (work the
// program wants done on that thread beside the first page).
void startFontconfigSetUp(FontconfigUsers users = FontconfigUsers::AlsoOthers,
                          void (*afterOpening)(const FontFace&) = nullptr);
// Returns once the configuration is loaded: waits for the set-up thread,
// or loads it on this thread when none was started.
void awaitFontconfig();
// Lets fontconfig free what it holds when the program ends, after the
// set-up thread and after every static object made from now on, so that
// a leak checker finds none of its memory (a program without Qt has no
// toolkit doing it). Only after startFontconfigSetUp().
void finishFontconfigAtExit();

}  // namespace tabulon::render::fonts
