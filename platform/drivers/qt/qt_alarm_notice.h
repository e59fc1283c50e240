// The desktop notification of a sounding alarm, over the session bus
// (org.freedesktop.Notifications), and the window's request for attention.
#pragma once

#include "notify.h"

namespace ce::qt {

BOOL ShowAlarmNotice(const CE_ALARM_NOTICE* notice);
void WithdrawAlarmNotice(HWND sink);

}  // namespace ce::qt
