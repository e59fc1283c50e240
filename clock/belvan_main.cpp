// Belvan's entry: the shared program run with Belvan's description, and its resources for the
// layer.
#include "app_shell.h"
#include "belvan_description.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  return RunAlarmProgram(kBelvanProgram, instance, commandLine, showCommand);
}

const ResourceTable& CeModuleResources() { return belvan::Resources(); }
