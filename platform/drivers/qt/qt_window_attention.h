// A window's request for the person's attention (the urgency hint) while an alarm sounds.
#pragma once

class QWidget;

namespace ce::qt {

// On X11 the WM_HINTS urgency flag and _NET_WM_STATE_DEMANDS_ATTENTION, set and cleared
// here (Qt's own alert can only be cleared by activating the window); elsewhere Qt's alert.
void SetAttention(QWidget* window, bool wanted);

}  // namespace ce::qt
