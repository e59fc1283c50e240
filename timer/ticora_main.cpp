// Ticora's entry: the shared program run with Ticora's description, and its resources for the
// layer.
#include "app_shell.h"
#include "ticora_description.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  return RunAlarmProgram(kTicoraProgram, instance, commandLine, showCommand);
}

const ResourceTable& CeModuleResources() { return ticora::Resources(); }
