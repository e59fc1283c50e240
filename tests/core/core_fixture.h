// A virtual-clock driver, a message recorder in the style of message-sequence tables,
// and the fixture that starts every test from a fresh window manager.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ce_driver.h"
#include "ce_wm.h"
#include "windows.h"

namespace coretest {

// The driver: time moves only when the loop waits, straight to the deadline. Input
// queued with `Later` is delivered at the next wait, as a person's action would be.
struct VirtualDriver {
  static int64_t now;
  static std::deque<std::function<void()>> pending;
  static int idleWaits;       // waits with nothing to wait for
  static std::vector<std::pair<HWND, ce::WindowChange>> changes;
  static ce::DriverOps Ops();
};

void Later(std::function<void()> action);

// Expected and actual messages, compared field by field when asked. The log marks each
// message kSent or kPosted (taken from the queue); an expectation with either flag must
// match it, one with neither takes both.
enum MsgFlags : unsigned { kSent = 1, kWParam = 2, kLParam = 4, kPosted = 8 };
struct Msg {
  UINT message;
  unsigned flags;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  HWND hwnd = nullptr;  // recorded; compared when set in the expectation
};

class MessageLog {
 public:
  void Add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    log_.push_back(Msg{message, ce::InQueuedMessage() ? kPosted : kSent, wParam, lParam, hwnd});
  }
  void Clear() { log_.clear(); }
  const std::vector<Msg>& Entries() const { return log_; }
  // Only messages in `interesting` are compared; the others are ignored.
  void Expect(const std::vector<Msg>& expected, const std::vector<UINT>& interesting, const char* what) const;

 private:
  std::vector<Msg> log_;
};

extern MessageLog g_log;
std::string MessageName(UINT message);

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the loop until PostQuitMessage; gives up (and fails) after `maxWaits` empty waits.
  int RunLoop();
  HWND MakeFrame(const char16_t* title = u"Frame", WNDPROC proc = nullptr);
  // A modeless dialog from a template, child of `parent`.
  HWND MakePanel(const DialogTemplate& tmpl, HWND parent, DLGPROC proc = nullptr, LPARAM param = 0);
  std::string tempRoot_;
};

// A window procedure that records every message.
LRESULT CALLBACK RecordingWndProc(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure that records every message and answers FALSE.
INT_PTR CALLBACK RecordingDlgProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace coretest
