#include "platform/qt/active_window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace tabulon::platform {

namespace {

xcb_connection_t* connection() {
  auto* app = qGuiApp;
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  return screens.rem > 0 ? screens.data->root : 0;
}

xcb_atom_t activeWindowAtom(xcb_connection_t* c) {
  static constexpr char kName[] = "_NET_ACTIVE_WINDOW";
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

WindowHandle activeWindow() {
  xcb_connection_t* c = connection();
  if (c == nullptr) return 0;
  const xcb_window_t root = rootWindow(c);
  const xcb_atom_t atom = activeWindowAtom(c);
  if (root == 0 || atom == XCB_ATOM_NONE) return 0;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
  if (reply == nullptr) return 0;
  WindowHandle window = 0;
  if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
  }
  std::free(reply);
  return window;
}

void activateWindow(WindowHandle window) {
  xcb_connection_t* c = connection();
  if (c == nullptr || window == 0) return;
  const xcb_window_t root = rootWindow(c);
  const xcb_atom_t atom = activeWindowAtom(c);
  if (root == 0 || atom == XCB_ATOM_NONE) return;
  // The request as a pager sends it (source indication 2), so the window
  // manager does not refuse it as focus stealing.
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom;
  event.data.data32[0] = 2;
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

}  // namespace tabulon::platform
