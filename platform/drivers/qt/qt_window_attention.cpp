// The urgency hint on X11 through Xlib; kept apart from the layer's headers, whose types
// clash with X11's.
#include "qt_window_attention.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ce::qt {
namespace {

void SetUrgencyHint(Display* display, Window window, bool wanted) {
  XWMHints* hints = XGetWMHints(display, window);
  XWMHints fresh{};
  XWMHints* use = hints ? hints : &fresh;
  if (wanted) use->flags |= XUrgencyHint;
  else use->flags &= ~XUrgencyHint;
  XSetWMHints(display, window, use);
  if (hints) XFree(hints);
}

// Asks the window manager with a client message to the root window, the way desktop
// window managers expect a state change of a mapped window to be asked for.
void SetDemandsAttention(Display* display, Window window, bool wanted) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = wanted ? 1 : 0;  // add / remove
  event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void SetAttention(QWidget* window, bool wanted) {
  if (!window) return;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) {
    if (wanted) QApplication::alert(window, 0);
    return;
  }
  Display* display = x11->display();
  const Window id = Window(window->winId());
  SetUrgencyHint(display, id, wanted);
  SetDemandsAttention(display, id, wanted);
  XFlush(display);
}

}  // namespace ce::qt
