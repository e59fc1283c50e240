// The handheld's file namespace on the host file system.
//
// A device path such as `\My Documents\wake.mp3` names a file under CE_ROOT (default `/`):
//  - `\` and `/` both separate; empty parts and `.` are skipped, `..` never climbs above
//    CE_ROOT;
//  - each part is matched exactly first, else without regard to case, as the handheld's
//    file system did;
//  - `\windows\NAME` that is not under CE_ROOT falls back to the layer's system folders
//    (SystemFolders(), in order), and `\windows` itself to the first of them that exists;
//  - a last part ending in `.exe` also finds the executable without that ending
//    (`\usr\bin\mpv.exe` is `/usr/bin/mpv`).
#pragma once

#include <string>
#include <vector>

namespace ce {

// The host path of an existing file or folder named by a device path; empty when there is
// none.
std::string ResolveDevicePath(const std::u16string& devicePath);

// Whether a device path names a file of the system folder (`\windows\alarm1.wav`), found
// or not.
bool IsSystemFilePath(const std::u16string& devicePath);

// The device form of a host path: relative to CE_ROOT with `\` separators
// (`/home/u/a.mp3` is `\home\u\a.mp3` when CE_ROOT is `/`). A file inside a system folder
// comes back as `\windows\NAME`. Empty when the handheld cannot name the path.
std::u16string HostToDevicePath(const std::string& hostPath);

// The host folder that stands for the device's root: CE_ROOT without trailing slashes
// ("" for `/`).
std::string DeviceRoot();

// The system folders behind `\windows\`, searched in this order:
//  1. $XDG_DATA_HOME/quorlane/windows (~/.local/share when XDG_DATA_HOME is unset);
//  2. $CE_SYSTEM_DIR, when set (tests and unusual installs point it anywhere);
//  3. the build tree's folder when this program runs from the build tree (its executable
//     lies under the build folder), else the installed folder, found relative to the
//     executable (<prefix>/bin/ticora: <prefix>/libexec/quorlane/windows).
std::vector<std::string> SystemFolders();

// The system folder's media player, which plays the sound types below itself and hands
// any other file to the desktop.
inline constexpr char16_t kSystemPlayer[] = u"\\windows\\wmplayer.exe";
// The endings of the sounds it plays (lower case, with the dot): the file-type
// association opens them with it, and the file chooser offers them.
const std::vector<std::string>& SystemPlayerSoundEndings();
// Whether `path` ends in one of them, whatever its case.
bool IsSystemPlayerSound(const std::string& path);

}  // namespace ce
