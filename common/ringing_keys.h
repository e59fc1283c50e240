// Keys that silence a ringing alarm: while the panel's stop button is enabled, Esc on the
// panel, and Enter where no text field or button takes it, do what that button does.
#pragma once

#include "windows.h"

// True when `msg` was such a key and the panel has been told; the loop then neither
// translates nor dispatches it. Every other message is left alone.
bool TakeRingingKey(const MSG& msg);
