// WidenDisplaySendBuffer: the X socket's send buffer as large as the system lets it be.
#include "qt_display_socket.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <sys/socket.h>

namespace ce::qt {

void WidenDisplaySendBuffer() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return;
  const int socket = XConnectionNumber(x11->display());
  // The system caps the size at its maximum (net.core.wmem_max) and doubles what it grants;
  // a buffer already larger is kept.
  constexpr int kWanted = 1 << 20;
  int size = 0;
  socklen_t length = sizeof size;
  if (getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0 || size >= kWanted) return;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &kWanted, sizeof kWanted);
}

}  // namespace ce::qt
