// The Qt driver's entry points: start-up, shutdown and the wait for events.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ce_modules.h"
#include "qt_accessible.h"
#include "qt_alarm_notice.h"
#include "qt_application.h"
#include "qt_display_reach.h"
#include "qt_display_socket.h"
#include "qt_edit_views.h"
#include "qt_event_wait.h"
#include "qt_fonts.h"
#include "qt_icons.h"
#include "qt_mirror.h"
#include "qt_mnemonics.h"
#include "qt_notice_bus.h"
#include "qt_services.h"
#include "qt_window_views.h"

namespace ce {
namespace {

int g_argc = 0;
char** g_argv = nullptr;
QApplication* g_app = nullptr;

const char* ProgramPath() { return g_argc > 0 && g_argv ? g_argv[0] : "program"; }

// Fusion's own light colours, whatever the desktop theme says; every role is set, so a
// theme change later resolves nothing from the theme.
QPalette LightPalette() {
  const QColor window(239, 239, 239);
  const QColor text = Qt::black;
  const QColor dark = window.darker(150);
  const QColor mid = window.darker(130);
  const QColor shadow = dark.darker(135);
  const QColor disabledText(190, 190, 190);
  QPalette palette(text, window, window.lighter(150), dark, mid, text, Qt::white);
  palette.setBrush(QPalette::Midlight, mid.lighter(110));
  palette.setBrush(QPalette::Button, window);
  palette.setBrush(QPalette::ButtonText, text);
  palette.setBrush(QPalette::Shadow, shadow);
  palette.setBrush(QPalette::AlternateBase, window);
  palette.setBrush(QPalette::HighlightedText, Qt::white);
  palette.setBrush(QPalette::ToolTipBase, QColor(255, 255, 220));
  palette.setBrush(QPalette::ToolTipText, text);
  palette.setBrush(QPalette::Link, QColor(0, 0, 255));
  palette.setBrush(QPalette::LinkVisited, QColor(255, 0, 255));
  QColor placeholder = text;
  placeholder.setAlpha(128);
  palette.setBrush(QPalette::PlaceholderText, placeholder);
  palette.setBrush(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
  palette.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
  palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setBrush(QPalette::Disabled, role, disabledText);
  palette.setBrush(QPalette::Disabled, QPalette::Base, window);
  palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
  palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
  return palette;
}

bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}


// Only remembers the command line: the display connection costs tens of milliseconds,
// which a second start forwarding to the running instance would add to its lateness.
// Whether a display can be had is decided when a window or dialog first needs one.
bool InitQt(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  return true;
}

void ShutdownQt() {
  qt::ForgetAllWindows();
  qt::StopEventWait();
  qt::StopNotificationBus();
  delete g_app;
  g_app = nullptr;
}

}  // namespace

namespace qt {

void EnsureApplication() {
  if (g_app) return;
  // Qt would abort without a display: say so once and end as a failed start does.
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s: no display available (DISPLAY and WAYLAND_DISPLAY are not set)\n",
                 ProgramPath());
    std::fflush(stderr);
    std::exit(1);
  }
  if (const std::string unreachable = UnreachableDisplay(); !unreachable.empty()) {
    std::fprintf(stderr, "%s: the display cannot be reached (%s)\n", ProgramPath(), unreachable.c_str());
    std::fflush(stderr);
    std::exit(1);
  }
  // Qt's X shared-memory path waits for the server after every repaint before it may
  // draw into the segment again: a round trip (three context switches) for each second
  // shown. Our windows are small, so plain image requests cost less.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  BeginFontConfigLoad();
  // QApplication keeps references to argc and argv for its whole life.
  g_app = new QApplication(g_argc, g_argv);
  ReleaseDisplayProbe();
  WidenDisplaySendBuffer();
  // A window that is never painted (started minimised, a compositor that holds it back)
  // must not keep the start from its agreement with the run-at-time service.
  QTimer::singleShot(kFirstFrameBoundMs, DoFirstFrameWork);
  g_app->setQuitOnLastWindowClosed(false);
  // The style keeps every control's drawn frame and bevel, per size and state, for the
  // next repaint: some 300 KiB for a panel, for the window's whole life (Qt's limit is
  // 10 MiB). 64 KiB holds the few a tick repaints beside a changing label (two boxes with
  // four channels counting), so a window at rest draws none of them again.
  QPixmapCache::setCacheLimit(64);
  // One light palette for every window: the panels paint their stored colours on it, and a
  // dark desktop theme must not turn the dialogs dark beside them. The style's standard
  // palette is the desktop theme's (dark under a dark GTK theme), so it is built here.
  QApplication::setStyle(
      qt::WithHandheldCombos(qt::MnemonicDrawingStyle(QStyleFactory::create(QStringLiteral("Fusion")))));
  QApplication::setPalette(LightPalette());
  // When the display goes away Qt prints why once and ends the process with status 1.
  QString program = QFileInfo(QString::fromLocal8Bit(ProgramPath())).baseName().toLower();
  if (!program.isEmpty()) QGuiApplication::setDesktopFileName(program);
  // Every window without an icon of its own shows it: the dialogs, message boxes and
  // choosers.
  QIcon icon = qt::OwnWindowIcon(ProgramIcon());
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  RegisterHandheldFonts();
  InstallAccessibility();
}

bool ApplicationStarted() { return g_app != nullptr; }

}  // namespace qt

DriverOps QtDriverOps() {
  DriverOps ops;
  ops.name = "qt";
  ops.init = InitQt;
  ops.shutdown = ShutdownQt;
  ops.window_changed = [](HWND hwnd, WindowChange what) {
    if (what == WindowChange::Created) qt::EnsureApplication();
    qt::OnWindowChanged(hwnd, what);
  };
  ops.wait_events = [](int64_t deadlineMs) {
    qt::EnsureApplication();
    qt::WaitEvents(deadlineMs);
  };
  // Not a reason to start Qt (it may come from another thread): the request is kept
  // and the next wait returns at once.
  ops.wake = qt::Wake;
  return ops;
}

void FillQtServices(ServiceOps& services) {
  services.message_box = [](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    qt::EnsureApplication();
    return qt::ShowMessageBox(owner, text, caption, type);
  };
  services.open_file_name = [](OPENFILENAMEW* ofn) {
    qt::EnsureApplication();
    return qt::ChooseOpenFile(ofn);
  };
  services.choose_color = [](CHOOSECOLORW* cc) {
    qt::EnsureApplication();
    return qt::ChooseColorDialog(cc);
  };
  services.font_families = [] {
    qt::EnsureApplication();
    return qt::FontFamilies();
  };
  services.logical_dpi = [] {
    qt::EnsureApplication();
    return qt::LogicalDpi();
  };
  services.show_alarm_notice = [](const CE_ALARM_NOTICE* notice) {
    qt::EnsureApplication();
    return qt::ShowAlarmNotice(notice);
  };
  services.withdraw_alarm_notice = [](HWND sink) {
    if (qt::ApplicationStarted()) qt::WithdrawAlarmNotice(sink);
  };
}

}  // namespace ce
