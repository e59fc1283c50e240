// The outside services the Qt driver provides: message box, choosers, fonts, dpi.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "windows.h"

namespace ce::qt {

int ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
BOOL ChooseOpenFile(OPENFILENAMEW* ofn);
BOOL ChooseColorDialog(CHOOSECOLORW* cc);
std::vector<std::u16string> FontFamilies();
int LogicalDpi();

// The parts of an OPENFILENAMEW filter ("desc\0pattern\0...\0\0") as Qt name filters:
// "Wave File (*.wav)", "Alarm Files (*.wav *.mp3)".
std::vector<QString> NameFiltersFrom(LPCWSTR filter);
// A handheld path (\My Documents\x) as the host path it names (empty when missing),
// and a host path in the handheld's form (empty when it cannot be named).
QString HostPathFromDevice(const std::u16string& devicePath);
std::u16string DevicePathFromHost(const QString& hostPath);
// Why a chosen file cannot be handed back (outside the device, or too long for `maxFile`
// characters with the terminator); empty when it can.
QString UnusableChoice(const QString& hostPath, const std::u16string& devicePath, DWORD maxFile);

}  // namespace ce::qt
