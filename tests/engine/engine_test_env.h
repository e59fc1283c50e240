// Test set-up for the alarm engine: private folders, a driver with a virtual clock, and
// services that record every call the engine makes instead of performing it.
#pragma once

#include <string>
#include <vector>

#include "ce_driver.h"
#include "settings.h"
#include "windows.h"

namespace engine_test {

// What the recording services answer and what they saw.
struct Recorder {
  // Every outside call in order, e.g. "play \windows\alarm1.wav 9", "volume 0x59945994".
  std::vector<std::string> calls;

  DWORD volume = 0x11112222;        // the system volume
  bool volumeWorks = true;          // false: no sound server
  BOOL shellResult = TRUE;
  int launches = 0;                 // shell starts so far
  std::string unplayable;           // a device path (as played) the player cannot play
  BOOL runAtResult = TRUE;
  bool powerEscapes = true;         // display driver offers power management
  ULONG powerState = VideoPowerOn;

  std::u16string chooseFile;        // empty: the file chooser is cancelled
  OPENFILENAMEW lastOpenFile{};
  std::u16string lastInitialDir;
  std::u16string lastTitle;
  std::u16string lastFilter;        // pairs joined with '|'

  bool colorOk = false;
  COLORREF chooseColor = 0;
  CHOOSECOLORW lastColor{};
  std::vector<COLORREF> lastCustomColors;

  int foregroundRequests = 0;       // a top-level window asked to come forward

  // Calls whose text begins with `prefix`.
  std::vector<std::string> CallsStarting(const std::string& prefix) const;
};

Recorder& Recorded();
// Clears the record and the answers, and installs the virtual driver and recording services.
void ResetRecorder();

// The virtual monotonic clock in ms.
int64_t Now();
// Lets `ms` of virtual time pass, running every timer due up to and including its end.
void RunFor(int64_t ms);

// The device root of this test process (CE_ROOT): `devicePath` like "\Storage\Wake.WAV"
// becomes a file there.
void CreateDeviceFile(const std::string& devicePath);

std::string Utf8(const std::u16string& s);
std::string Utf8(const WCHAR* s);
std::string Hex(DWORD value);

// A window holding the controls the engine reaches: the stop button and the alarm
// dialog's file edits and volume lists, and the Option dialog's player edit.
HWND CreateEngineWindow();

// A record with its own text buffers, the option defaults the engine reads and no channel
// enabled.
struct TestSettings {
  TestSettings();
  AppSettings s{};
  WCHAR files[ALARM_CHANNELS][MAX_PATH] = {};
  WCHAR player[MAX_PATH] = {};
  WCHAR modulePath[MAX_PATH] = {};
  void SetFile(int channel, const std::u16string& file);
  void SetPlayer(const std::u16string& player);
};

}  // namespace engine_test
