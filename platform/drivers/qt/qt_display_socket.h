// The X connection's socket sized for the images a repaint sends.
#pragma once

namespace ce::qt {

// Lets a repaint's images go to the X server without waiting for the server to read them.
// libxcb polls the socket before each write, and a Unix socket polls writable only while
// what it holds stays under a quarter of its send buffer: with the default buffer, the
// 64 KB of four channels' seconds made the UI thread sleep on every tick until the server
// had read them. Nothing on other displays.
void WidenDisplaySendBuffer();

}  // namespace ce::qt
