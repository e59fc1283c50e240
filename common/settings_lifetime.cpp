// The program's one record, from load to FreeSettings.
#include "settings.h"

// Value-initialised at load: every date-time member (AlarmNextDt, and the clock's
// AlarmTime) is the zero instant, everything else zero.
AppSettings gAppSettings{};

void ClearSettings(AppSettings& settings) { settings = AppSettings{}; }

void FreeSettings() {
  AppSettings& s = gAppSettings;
  // Each pointer is cleared as it is released, so a second call finds nothing to free.
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    delete[] s.AlarmFile[ch];
    s.AlarmFile[ch] = nullptr;
  }
  delete[] s.ExternalPlayer;
  s.ExternalPlayer = nullptr;
  delete[] s.ModulePath;
  s.ModulePath = nullptr;
  for (int i = 0; i < FontFieldCount(); ++i) {
    LOGFONTW** slot = FontSlot(s, i);
    delete *slot;
    *slot = nullptr;
  }
  if (s.BackBrush != nullptr) DeleteObject(s.BackBrush);
  s.BackBrush = nullptr;
}
