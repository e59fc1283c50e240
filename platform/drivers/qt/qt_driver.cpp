// The Qt driver's entry points: start-up, shutdown and the wait for events.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include "ce_modules.h"
#include "qt_event_wait.h"
#include "qt_fonts.h"
#include "qt_mirror.h"
#include "qt_services.h"

namespace ce {
namespace {

int g_argc = 0;
char** g_argv = nullptr;
QApplication* g_app = nullptr;

bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool InitQt(int argc, char** argv) {
  if (g_app) return true;
  // Qt would abort without a display: say so once and let the program end.
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s: no display available (DISPLAY and WAYLAND_DISPLAY are not set)\n",
                 argc > 0 ? argv[0] : "program");
    return false;
  }
  // QApplication keeps references to argc and argv for its whole life.
  g_argc = argc;
  g_argv = argv;
  g_app = new QApplication(g_argc, g_argv);
  g_app->setQuitOnLastWindowClosed(false);
  // When the display goes away Qt prints why once and ends the process with status 1.
  QString program = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).baseName().toLower();
  if (!program.isEmpty()) {
    QGuiApplication::setDesktopFileName(program);
    QIcon icon = QIcon::fromTheme(program);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
  }
  qt::RegisterHandheldFonts();
  return true;
}

void ShutdownQt() {
  qt::ForgetAllWindows();
  qt::StopWatchingDescriptors();
  delete g_app;
  g_app = nullptr;
}

}  // namespace

DriverOps QtDriverOps() {
  DriverOps ops;
  ops.name = "qt";
  ops.init = InitQt;
  ops.shutdown = ShutdownQt;
  ops.window_changed = qt::OnWindowChanged;
  ops.wait_events = qt::WaitEvents;
  ops.wake = qt::Wake;
  return ops;
}

void FillQtServices(ServiceOps& services) {
  services.message_box = qt::ShowMessageBox;
  services.open_file_name = qt::ChooseOpenFile;
  services.choose_color = qt::ChooseColorDialog;
  services.font_families = qt::FontFamilies;
  services.logical_dpi = qt::LogicalDpi;
}

}  // namespace ce
