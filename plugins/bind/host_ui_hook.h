/* A hook through which a host (or a test) sees every message, question and
   progress-window change of a plug-in and answers its questions. Without a
   hook the plug-in shows Qt boxes inside a Qt application with a display,
   else writes to stderr and takes each question's default button. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum BrimbleUiKind {
  BRIMBLE_UI_MESSAGE = 0,
  BRIMBLE_UI_QUESTION = 1,
  BRIMBLE_UI_PROGRESS_OPEN = 2,  /* caption: the window's caption */
  BRIMBLE_UI_PROGRESS_UPPER = 3, /* text: the upper line */
  BRIMBLE_UI_PROGRESS_LOWER = 4, /* text: the lower line */
  BRIMBLE_UI_PROGRESS_CLOSE = 5
};

enum BrimbleUiIcon { BRIMBLE_ICON_NONE = 0, BRIMBLE_ICON_INFORMATION = 1, BRIMBLE_ICON_QUESTION = 2,
                     BRIMBLE_ICON_WARNING = 3, BRIMBLE_ICON_ERROR = 4 };
enum BrimbleUiButtons { BRIMBLE_BUTTONS_OK = 0, BRIMBLE_BUTTONS_OK_CANCEL = 1, BRIMBLE_BUTTONS_YES_NO = 2 };
enum BrimbleUiAnswer { BRIMBLE_ANSWER_OK = 1, BRIMBLE_ANSWER_CANCEL = 2, BRIMBLE_ANSWER_YES = 6,
                       BRIMBLE_ANSWER_NO = 7 };

/* text and caption are the plug-in's CP932 strings, valid during the call. */
struct BrimbleUiEvent {
  int kind;
  const char* text;
  const char* caption;
  int icon;
  int buttons;
  int defaultAnswer;
};

/* Returns the answer to a question (a BrimbleUiAnswer); ignored otherwise.
   Returning 0 to a question means "take the default button". */
typedef int (*BrimbleUiHook)(void* context, const struct BrimbleUiEvent* event);

/* Exported by every plug-in; a null hook restores the normal behaviour. */
__attribute__((visibility("default"))) void brimble_set_ui_hook(BrimbleUiHook hook, void* context);
typedef void (*BrimbleSetUiHookFunction)(BrimbleUiHook hook, void* context);

#ifdef __cplusplus
}
#endif
