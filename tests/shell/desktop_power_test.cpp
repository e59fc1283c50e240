// Keep-awake and display power against a real X server (Xvfb) and session bus. Run inside
// tests/fixtures/x-session.sh.
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ce_modules.h"
#include "test_environment.h"

// X11's headers come last: their macros clash with the layer's types.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// Drives the shell services' key event and display escapes, then asks the X server through a
// connection of its own whether the screen saver is on. Tests switch the saver on first, so a
// change or the lack of one can be seen. One test also plays the saver service on the session bus
// from a second thread, and the last runs with neither display nor bus.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run inside tests/fixtures/x-session.sh";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ce::FillShellServices(services);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed ASSERT, and then display may still be
    // null. The reset keeps a saver left on from reaching the next test.
    if (display) {
      XForceScreenSaver(display, ScreenSaverReset);
      XCloseDisplay(display);
    }
  }
  void ActivateSaver() {
    XForceScreenSaver(display, ScreenSaverActive);
    // Xlib queues requests; XSync waits until the server has handled this one.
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
  EXPECT_FALSE(SaverOn());
}

// A saver service on the session bus: it is asked, and the X server is left to it.
TEST_F(Desktop, KeepAwakeKeyAsksTheDesktopsSaverServiceFirst) {
  DBusError error;
  dbus_error_init(&error);
  // A private connection is not shared with other libdbus users in the process, so the service
  // thread reads only messages meant for this one.
  DBusConnection* bus = dbus_connection_open_private(std::getenv("DBUS_SESSION_BUS_ADDRESS"), &error);
  ASSERT_NE(bus, nullptr) << error.message;
  ASSERT_TRUE(dbus_bus_register(bus, &error));
  // Without queueing, the request fails at once if another service already owns the name, instead
  // of leaving the test waiting behind it.
  ASSERT_EQ(dbus_bus_request_name(bus, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error),
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::thread service([&] {
    // The 50 ms limit lets the loop look at stop regularly even when no message arrives.
    while (!stop && dbus_connection_read_write(bus, 50)) {
      while (DBusMessage* m = dbus_connection_pop_message(bus)) {
        if (dbus_message_is_method_call(m, "org.freedesktop.ScreenSaver", "SimulateUserActivity")) {
          ++calls;
          DBusMessage* reply = dbus_message_new_method_return(m);
          dbus_connection_send(bus, reply, nullptr);
          dbus_message_unref(reply);
        }
        dbus_message_unref(m);
      }
    }
  });
  ActivateSaver();
  KeepAwakeKey();
  stop = true;
  // The thread uses bus, so it must have ended before the connection is closed. A private
  // connection needs that close before its last reference is dropped.
  service.join();
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  EXPECT_EQ(calls, 1);
  // The saver is still on, so the call went to the bus service and the X server was not touched as
  // well.
  EXPECT_TRUE(SaverOn());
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
