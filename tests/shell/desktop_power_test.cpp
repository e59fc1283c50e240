// Keep-awake and display power against a real X server (Xvfb) and session bus. Run inside
// tests/fixtures/x-session.sh.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ce_modules.h"
#include "test_environment.h"

// X11's headers come last: their macros clash with the layer's types.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

class Desktop : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run inside tests/fixtures/x-session.sh";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ce::FillShellServices(services);
  }
  void TearDown() override {
    if (display) {
      XForceScreenSaver(display, ScreenSaverReset);
      XCloseDisplay(display);
    }
  }
  void ActivateSaver() {
    XForceScreenSaver(display, ScreenSaverActive);
    XSync(display, False);
    ASSERT_TRUE(SaverOn());
  }
  bool SaverOn() {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    const bool on = info->state == ScreenSaverOn;
    XFree(info);
    return on;
  }
  void KeepAwakeKey() { services.key_event(VK_RSHIFT, 0, KEYEVENTF_KEYUP | KEYEVENTF_SILENT, 0); }
  // The core's wait for `ms`: the bus connection's thread and the call's answers come
  // through watched descriptors.
  static void RunWatched(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
      std::vector<pollfd> fds;
      for (int fd : ce::WatchedDescriptors()) fds.push_back({fd, POLLIN, 0});
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
      if (poll(fds.data(), fds.size(), static_cast<int>(left) + 1) <= 0) continue;
      for (const pollfd& fd : fds)
        if (fd.revents) ce::DescriptorReadable(fd.fd);
    }
  }
  int Escape(int escape, int inSize, const void* in, int outSize, void* out) {
    return services.display_escape(escape, inSize, static_cast<const char*>(in), outSize, static_cast<char*>(out));
  }

  test::TempTree tree;
  Display* display = nullptr;
  ce::ServiceOps services;
};

TEST_F(Desktop, KeepAwakeKeyEndsTheScreenSaver) {
  ActivateSaver();
  KeepAwakeKey();
  RunWatched(800);
  EXPECT_FALSE(SaverOn());
}

// A stand-in for the desktop's saver service on the session bus, on a thread of its own:
// it answers SimulateUserActivity, takes it without a word, or gives up its name.
class SaverService {
 public:
  enum class Mode { Answers, Silent, Gone };

  SaverService() {
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_connection_open_private(std::getenv("DBUS_SESSION_BUS_ADDRESS"), &error);
    if (!bus_ || !dbus_bus_register(bus_, &error) ||
        dbus_bus_request_name(bus_, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&error);
      return;
    }
    owner_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  ~SaverService() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  bool Owner() const { return owner_; }
  int Calls() const { return calls_; }
  void Become(Mode mode) {
    mode_ = mode;
    if (mode == Mode::Gone) {
      while (owner_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  static constexpr const char* kName = "org.freedesktop.ScreenSaver";
  void Serve() {
    while (!stop_ && dbus_connection_read_write(bus_, 20)) {
      if (mode_ == Mode::Gone && owner_) {
        dbus_bus_release_name(bus_, kName, nullptr);
        owner_ = false;
      }
      while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
        if (dbus_message_is_method_call(m, kName, "SimulateUserActivity")) {
          ++calls_;
          if (mode_ == Mode::Answers) {
            DBusMessage* reply = dbus_message_new_method_return(m);
            dbus_connection_send(bus_, reply, nullptr);
            dbus_message_unref(reply);
          }
        }
        dbus_message_unref(m);
      }
    }
  }
  DBusConnection* bus_ = nullptr;
  std::thread thread_;
  std::atomic<bool> owner_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int> calls_{0};
  std::atomic<Mode> mode_{Mode::Answers};
};

// Keys until one reaches the service: the first are the X server's while the connection is
// made on its own thread; then that call's answer is taken.
bool KeyReaches(Desktop& desktop, SaverService& service) {
  for (int i = 0; i < 50 && service.Calls() == 0; ++i) {
    desktop.KeepAwakeKey();
    Desktop::RunWatched(100);
  }
  Desktop::RunWatched(600);
  return service.Calls() == 1;
}

// The service is asked first, without waiting on it: where it answers the X server is left
// to it; where it has gone (the bus refuses at once) or keeps silent past 500 ms the X
// server's saver is reset, and a call still unanswered is not followed by another.
TEST_F(Desktop, KeepAwakeKeyAsksTheDesktopsSaverServiceFirst) {
  SaverService service;
  ASSERT_TRUE(service.Owner());
  ASSERT_TRUE(KeyReaches(*this, service)) << "the service was never reached";

  struct Case {
    const char* what;
    SaverService::Mode mode;
    int asked;
    bool saverStaysOn;
  } cases[] = {
      {"a live service", SaverService::Mode::Answers, 1, true},
      {"a silent service", SaverService::Mode::Silent, 1, false},
      {"a key while the silent service's call waits", SaverService::Mode::Silent, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service.Become(c.mode);
    ActivateSaver();
    const int before = service.Calls();
    KeepAwakeKey();
    RunWatched(800);
    EXPECT_EQ(service.Calls() - before, c.asked);
    EXPECT_EQ(SaverOn(), c.saverStaysOn);
  }
}

// Without the service's name on the bus, the bus's refusal leaves the saver to the X server.
TEST_F(Desktop, KeepAwakeKeyWithoutTheSaverServiceResetsTheXServer) {
  SaverService service;
  ASSERT_TRUE(service.Owner());
  ASSERT_TRUE(KeyReaches(*this, service)) << "the service was never reached";
  service.Become(SaverService::Mode::Gone);
  ActivateSaver();
  const int before = service.Calls();
  KeepAwakeKey();
  RunWatched(300);
  EXPECT_EQ(service.Calls(), before);
  EXPECT_FALSE(SaverOn());
}

// No virtual X server has DPMS: the power escapes are not supported and change nothing.
TEST_F(Desktop, WithoutDpmsThePowerEscapesChangeNothing) {
  ActivateSaver();
  for (int escape : {SETPOWERMANAGEMENT, GETPOWERMANAGEMENT}) EXPECT_EQ(Escape(QUERYESCSUPPORT, 4, &escape, 0, nullptr), 0);
  const int query = QUERYESCSUPPORT;
  // The query reports itself as supported, which shows that the zeros above are real answers about
  // the power escapes.
  EXPECT_EQ(Escape(QUERYESCSUPPORT, 4, &query, 0, nullptr), 1);
  VIDEO_POWER_MANAGEMENT power{sizeof power, 1, VideoPowerOn};
  EXPECT_EQ(Escape(GETPOWERMANAGEMENT, 0, nullptr, sizeof power, &power), 0);
  // The refused query must leave the caller's buffer as it was filled in above.
  EXPECT_EQ(power.PowerState, static_cast<ULONG>(VideoPowerOn));
  EXPECT_EQ(Escape(SETPOWERMANAGEMENT, sizeof power, &power, 0, nullptr), 0);
  EXPECT_TRUE(SaverOn());
  // Malformed requests are refused, not read past their end.
  EXPECT_LT(Escape(SETPOWERMANAGEMENT, 4, &power, 0, nullptr), 0);
  // Two bytes are too few for the int that names the escape, so the answer is 0 although the full
  // query gave 1.
  EXPECT_EQ(Escape(QUERYESCSUPPORT, 2, &query, 0, nullptr), 0);
}

TEST(NoDesktop, KeyAndEscapesDoNothingQuietly) {
  test::TempTree tree;
  tree.env().Set("DISPLAY", std::nullopt);
  tree.env().Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  ce::ServiceOps services;
  ce::FillShellServices(services);
  // There is no result to check: the call passes by returning without a display or a bus.
  services.key_event(VK_RSHIFT, 0, KEYEVENTF_KEYUP | KEYEVENTF_SILENT, 0);
  const int escape = SETPOWERMANAGEMENT;
  EXPECT_EQ(services.display_escape(QUERYESCSUPPORT, 4, reinterpret_cast<const char*>(&escape), 0, nullptr), 0);
}

}  // namespace
