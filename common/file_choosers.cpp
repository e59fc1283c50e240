// File-open dialogs for the alarm files and the external player.
#include "file_choosers.h"

#include <cstring>

#include "program_description.h"

namespace {

const WCHAR kAlarmFilter[] =
    u"Alarm Files\0*.wav;*.mp3;*.wma;*.m3u;*.asx;*.m3u\0"
    u"Wave File (*.wav)\0*.wav\0"
    u"MP3 File (*.mp3)\0*.mp3\0"
    u"WMA File (*.wma)\0*.wma\0"
    u"MP3 Play List (*.m3u)\0*.m3u\0"
    u"Windows Media Play List (*.asx)\0*.asx\0"
    u"All Files (*.*)\0*.*\0";
const WCHAR kPlayerFilter[] =
    u"Executable Files (*.exe)\0*.exe\0"
    u"All Files (*.*)\0*.*\0";

// Shows the file-open dialog starting in the folder of the edit's text; true with the
// chosen path in `file` (MAX_PATH characters) when the user picked one.
bool ShowOpenFileDialog(HWND owner, int editId, LPCWSTR filter, DWORD maxFile, LPCWSTR title,
                        LPWSTR file) {
  WCHAR initialDir[MAX_PATH] = {};
  GetDlgItemTextW(owner, editId, initialDir, MAX_PATH);  // up to 259 characters
  // The folder is the text up to its last backslash; a bare name is handed over whole.
  if (WCHAR* lastSlash = wcsrchr(initialDir, u'\\')) *lastSlash = 0;

  OPENFILENAMEW ofn;
  std::memset(&ofn, 0, sizeof(ofn));
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = maxFile;
  ofn.lpstrInitialDir = initialDir;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;

  BOOL chosen = FALSE;
  // The optional outside file dialog takes the same record; the system one otherwise.
  if (HMODULE library = LoadLibraryW(u"gsgetfile.dll")) {
    // Through a generic function pointer: the export's real type is known only by name.
    auto gsGetOpenFileName = reinterpret_cast<GSGETOPENFILENAME>(
        reinterpret_cast<void (*)()>(GetProcAddressW(library, u"gsGetOpenFileName")));
    if (gsGetOpenFileName) chosen = gsGetOpenFileName(&ofn);
    FreeLibrary(library);
  } else {
    chosen = GetOpenFileNameW(&ofn);
  }
  if (!chosen) return false;
  file[MAX_PATH - 1] = 0;  // a chooser that filled the buffer whole still leaves a text
  return true;
}

}  // namespace

void ChooseAlarmFile(HWND dialog, int channel) {
  if (channel < 0 || channel >= ALARM_CHANNELS) return;
  WCHAR file[MAX_PATH] = {};
  if (!ShowOpenFileDialog(dialog, Program().alarmFileEdit[channel], kAlarmFilter, MAX_PATH,
                          u"Open an alarm file...", file))
    return;
  SetDlgItemTextW(dialog, Program().alarmFileEdit[channel], file);
}

void ChooseExternalPlayer(HWND dialog) {
  WCHAR file[MAX_PATH] = {};
  // 257 leaves room for " %1" in the 260-character template.
  if (!ShowOpenFileDialog(dialog, Program().optionControls.playerEdit, kPlayerFilter, MAX_PATH - 3,
                          u"Select an External Player...", file))
    return;
  file[MAX_PATH - 4] = 0;
  WCHAR command[MAX_PATH] = {};
  wsprintfW(command, u"%s %s", file, u"%1");
  SetDlgItemTextW(dialog, Program().optionControls.playerEdit, command);
}
