// The handheld's paths on the host: separators, case-blind parts, the system folder
// fallback, the .exe rule, CE_ROOT and the way back to device form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ce_device.h"
#include "test_environment.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

class DevicePaths : public ::testing::Test {
 protected:
  // The three alarm files set up the search order for \windows. The first exists in the device's
  // own folder and the installed one, the second in the user's and the installed one, the third in
  // the installed one only. The contents marked "shadowed" must lose to an earlier folder.
  void SetUp() override {
    tree.env().Set("CE_SYSTEM_DIR", (tree.base() / "system").string());
    tree.Write(tree.root() / "My Documents/Wake Up.MP3");
    tree.Write(tree.root() / "Storage/Wake.WAV");
    // The last argument makes mpv executable, while notes beside it stays a plain file; the .exe
    // rule depends on that difference.
    tree.Write(tree.root() / "usr/bin/mpv", "#!/bin/sh\n", true);
    tree.Write(tree.root() / "usr/bin/notes", "not a program");
    tree.Write(tree.root() / "windows/alarm1.wav", "device's own");
    tree.Write(user() / "alarm2.wav", "user's");
    tree.Write(system() / "alarm1.wav", "shadowed");
    tree.Write(system() / "alarm2.wav", "shadowed");
    tree.Write(system() / "alarm3.wav", "system");
  }
  fs::path user() const { return tree.base() / "data/quorlane/windows"; }
  fs::path system() const { return tree.base() / "system"; }

  // Each test gets a tree of its own, so tests may delete folders or change variables without
  // disturbing one another.
  test::TempTree tree;
};

TEST_F(DevicePaths, ResolvesAsTheHandheldNamedFiles) {
  const fs::path r = tree.root();
  // Runs of mixed separators count as one, and ".." at the root stays at the root. A name ending
  // in .exe that does not exist is tried without the ending, but only an executable file will do.
  // The last row fails because it uses a file as a folder.
  const struct {
    const char16_t* device;
    fs::path host;  // empty: no such file
  } cases[] = {
      {u"\\My Documents\\Wake Up.MP3", r / "My Documents/Wake Up.MP3"},
      {u"\\my documents\\wake up.mp3", r / "My Documents/Wake Up.MP3"},
      {u"/MY DOCUMENTS/wake up.mp3", r / "My Documents/Wake Up.MP3"},
      {u"\\\\My Documents//\\Wake Up.MP3", r / "My Documents/Wake Up.MP3"},
      {u"\\..\\..\\my documents\\.\\wake up.mp3", r / "My Documents/Wake Up.MP3"},
      {u"\\storage\\wake.wav", r / "Storage/Wake.WAV"},
      {u"\\usr\\bin\\mpv.exe", r / "usr/bin/mpv"},
      {u"\\USR\\BIN\\MPV.EXE", r / "usr/bin/mpv"},
      {u"\\usr\\bin\\notes.exe", {}},  // not executable: the .exe rule does not apply
      {u"\\windows\\alarm1.wav", r / "windows/alarm1.wav"},
      {u"\\windows\\ALARM2.WAV", user() / "alarm2.wav"},
      {u"\\Windows\\alarm3.wav", system() / "alarm3.wav"},
      {u"\\windows\\alarm9.wav", {}},
      {u"\\missing\\wake.wav", {}},
      {u"\\storage\\wake.wav\\more", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ce_utf16_to_utf8(c.device));
    // A path that resolves to nothing gives an empty string, which is what the empty host paths in
    // the table turn into.
    EXPECT_EQ(ce::ResolveDevicePath(c.device), c.host.string());
  }
}

// A host path has a device name only if that name would lead back to the same file. The user's
// alarm2.wav passes, while the installed alarm1.wav is hidden by the device's own. A path outside
// the root and the system folders, such as config, gives an empty string.
TEST_F(DevicePaths, HostPathsComeBackInDeviceForm) {
  const struct {
    fs::path host;
    const char16_t* device;
  } cases[] = {
      {tree.root() / "My Documents/Wake Up.MP3", u"\\My Documents\\Wake Up.MP3"},
      {tree.root() / "Storage/../Storage/Wake.WAV", u"\\Storage\\Wake.WAV"},
      {system() / "alarm3.wav", u"\\windows\\alarm3.wav"},
      {user() / "alarm2.wav", u"\\windows\\alarm2.wav"},
      // \windows\alarm1.wav names the device's own file, so this one has no device name.
      {system() / "alarm1.wav", u""},
      {tree.base() / "config", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.string());
    EXPECT_EQ(ce::HostToDevicePath(c.host.string()), std::u16string(c.device));
  }
}

TEST_F(DevicePaths, TheSystemFolderItselfIsTheFirstOneThatExists) {
  // The device's own \windows first; without it, the user's, then the installed one.
  EXPECT_EQ(ce::ResolveDevicePath(u"\\windows"), (tree.root() / "windows").string());
  // Each removal uncovers the next folder in the search order, so the order of these steps
  // matters.
  fs::remove_all(tree.root() / "windows");
  EXPECT_EQ(ce::ResolveDevicePath(u"\\Windows"), user().string());
  fs::remove_all(user());
  EXPECT_EQ(ce::ResolveDevicePath(u"\\windows"), system().string());
  // The folder itself is not a system file, although it resolves into a system folder.
  EXPECT_FALSE(ce::IsSystemFilePath(u"\\windows"));
}

TEST_F(DevicePaths, WithoutCeRootTheDeviceIsTheHostFileSystem) {
  // Unset differs from empty here: with no value at all the device root is the host's own root, so
  // a full host path needs only its slashes turned.
  tree.env().Set("CE_ROOT", std::nullopt);
  const fs::path file = tree.root() / "My Documents/Wake Up.MP3";
  std::u16string device = ce_utf8_to_utf16(file.string());
  std::replace(device.begin(), device.end(), u'/', u'\\');
  EXPECT_EQ(ce::HostToDevicePath(file.string()), device);
  EXPECT_EQ(ce::ResolveDevicePath(device), file.string());
}

TEST_F(DevicePaths, FileAttributesFollowResolution) {
  EXPECT_EQ(GetFileAttributesW(u"\\missing.wav"), INVALID_FILE_ATTRIBUTES);
  // The error code is read right after the failing call, before another call can replace it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
  // An empty name is no file, though it would resolve to the root folder.
  EXPECT_EQ(GetFileAttributesW(u""), INVALID_FILE_ATTRIBUTES);
  const DWORD file = GetFileAttributesW(u"\\storage\\WAKE.wav");
  // INVALID_FILE_ATTRIBUTES has all its bits set, so it would pass for a folder in a test of the
  // directory bit. It has to be ruled out first.
  ASSERT_NE(file, INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(file & FILE_ATTRIBUTE_DIRECTORY);
  const DWORD folder = GetFileAttributesW(u"\\My Documents");
  ASSERT_NE(folder, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(folder & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(DevicePaths, SpecialFilesAreNoFiles) {
  // A FIFO named as an alarm file would block whoever opens it; as a system file it gives
  // way to the next system folder's.
  ASSERT_EQ(mkfifo((tree.root() / "Storage/pipe.wav").c_str(), 0600), 0);
  // The user's folder is searched before the installed one, so a check for mere existence would
  // choose this FIFO.
  ASSERT_EQ(mkfifo((user() / "alarm3.wav").c_str(), 0600), 0);
  EXPECT_EQ(GetFileAttributesW(u"\\storage\\pipe.wav"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ce::ResolveDevicePath(u"\\storage\\pipe.wav"), "");
  EXPECT_EQ(ce::ResolveDevicePath(u"\\windows\\alarm3.wav"), (system() / "alarm3.wav").string());
}

// Run from the build tree, the programs find the generated system files.
TEST(SystemFolder, BuildTreeShipsTheSystemFiles) {
  // Nothing is written into this tree, so no file of the device or the user can hide the built
  // ones.
  test::TempTree tree;
  tree.env().Set("CE_SYSTEM_DIR", std::nullopt);
  for (const char16_t* name : {u"\\windows\\alarm1.wav", u"\\windows\\alarm2.wav", u"\\windows\\alarm3.wav",
                               u"\\windows\\alarm4.wav", u"\\windows\\default.wav", u"\\windows\\wmplayer.exe"}) {
    SCOPED_TRACE(ce_utf16_to_utf8(name));
    const std::string host = ce::ResolveDevicePath(name);
    ASSERT_FALSE(host.empty());
    // Finding the prefix at position 0 means that the path starts with the build folder.
    EXPECT_EQ(host.rfind(CE_SYSTEM_DIR_BUILD, 0), 0u) << host;
    // The size check catches files that were generated empty or cut short.
    EXPECT_GT(fs::file_size(host), 1000u);
  }
}

TEST(ModuleCalls, OwnPathAndNoLibraries) {
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // The returned length leaves out the terminating zero, so it can serve directly as the string's
  // length.
  EXPECT_EQ(ce_utf16_to_utf8(std::u16string(path, length)), self);

  WCHAR tiny[5];
  // When the path does not fit, the return value equals the buffer size: four characters and the
  // terminating zero fill the five units. A caller has to compare the two to notice the cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, tiny, 5), 5u);
  EXPECT_EQ(tiny[4], u'\0');
  EXPECT_EQ(std::u16string(tiny), ce_utf8_to_utf16(self.substr(0, 4)));

  // Loading a library always has to be allowed to fail: the handle is null, and the two calls that
  // follow accept that null and report failure.
  EXPECT_EQ(LoadLibraryW(u"gsgetfile.dll"), nullptr);
  EXPECT_EQ(GetProcAddressW(nullptr, u"gsGetOpenFileName"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
