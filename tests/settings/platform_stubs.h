// Stand-ins for the drawing, sound and message-box calls the settings code makes, so the tests need
// neither a display nor a sound server; they record what was asked of them.
#pragma once

#include <vector>

#include "windows.h"

struct StubCalls {
  std::vector<COLORREF> brushColours;   // CreateSolidBrush, in order
  std::vector<HGDIOBJ> deleted;         // DeleteObject, in order
  DWORD waveVolume = 0x12345678;        // what waveOutGetVolume reports
  MMRESULT waveResult = MMSYSERR_NOERROR;
  int waveCalls = 0;
  int messageBoxes = 0;                 // MessageBoxW (a store that cannot be kept)
};
extern StubCalls gStubs;
