// Saves that fail behind the caller: the writer's failure wakes the caller's wait at once
// and is told there, in one box until a save lands again; at the end, changes that never
// reached the disk are told and reported.
#include <poll.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ce_driver.h"
#include "registry_save_notice.h"
#include "registry_test_env.h"
#include "registry_writer.h"
#include "windows.h"

namespace {

struct Box {
  std::u16string text;
  std::thread::id thread;
};
std::vector<Box> gBoxes;

int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
  gBoxes.push_back({text, std::this_thread::get_id()});
  return IDOK;
}

class SavesWrittenBehind : public PrivateFolders {
 protected:
  void SetUp() override {
    PrivateFolders::SetUp();
    ce::ServiceOps services;
    services.message_box = RecordBox;
    ce::InstallServices(services);
    ce::registry::TellUntoldFailure();  // one left by an earlier test of this process
    gBoxes.clear();
    std::filesystem::create_directories(StoreFolder());
    ce::registry::SetWriteBehind(true);
    Save(0);  // lands: no earlier failure counts here
    ce::registry::FlushQueuedCommits();
  }
  void TearDown() override {
    ce::registry::SetWriteBehind(false);
    ce::InstallServices(ce::ServiceOps{});
    PrivateFolders::TearDown();
  }

  // A folder where the new file is written first: every save fails, also for root.
  void BlockSaves() { std::filesystem::create_directory(StoreFile() + ".tmp"); }
  void AllowSaves() { std::filesystem::remove(StoreFile() + ".tmp"); }

  static void Save(DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quorlane\\Ticora\\Status", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"AlarmEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }

  // The core's wait: true when a watched descriptor became readable within `ms`, whose
  // callbacks then ran on this thread.
  static bool WaitWoken(int ms) {
    std::vector<pollfd> fds;
    for (int fd : ce::WatchedDescriptors()) fds.push_back({fd, POLLIN, 0});
    if (fds.empty() || poll(fds.data(), fds.size(), ms) <= 0) return false;
    for (const pollfd& p : fds)
      if (p.revents & POLLIN) ce::DescriptorReadable(p.fd);
    return true;
  }
};

TEST_F(SavesWrittenBehind, AFailureWakesTheWaitWithinASecondAndIsToldOnceUntilASaveLands) {
  BlockSaves();
  Save(1);  // queued: told by the wait it wakes, or by this very call if the writer was quick
  ASSERT_TRUE(WaitWoken(1000)) << "the writer's failure did not wake the wait";
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].thread, std::this_thread::get_id()) << "told on the writer's thread";
  EXPECT_EQ(gBoxes[0].text.rfind(u"Settings cannot be kept: cannot write ", 0), 0u);

  Save(2);
  ce::registry::FlushQueuedCommits();
  WaitWoken(0);
  EXPECT_EQ(gBoxes.size(), 1u) << "a failure told already was told again";

  AllowSaves();
  Save(3);
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  WaitWoken(0);
  EXPECT_EQ(gBoxes.size(), 1u) << "a save that landed was told as failed";

  BlockSaves();
  Save(4);
  ASSERT_TRUE(WaitWoken(1000)) << "a failure after one that landed did not wake the wait";
  EXPECT_EQ(gBoxes.size(), 2u) << "a new run of failures was not told";
}

TEST_F(SavesWrittenBehind, TheEndTellsChangesThatNeverReachedTheDisk) {
  struct Case {
    const char* what;
    bool blocked;  // saves fail
    bool lands;    // FinishSaves' answer
  };
  const Case cases[] = {
      {"every save on disk", false, true},
      {"the last change lost", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.blocked) BlockSaves();
    gBoxes.clear();
    // Queued just before the end: told once, at the call or at the end.
    Save(5);
    EXPECT_EQ(ce::registry::FinishSaves(), c.lands);
    EXPECT_EQ(gBoxes.size(), c.lands ? 0u : 1u);
    AllowSaves();
  }
}

}  // namespace
