// What main() of a program hands the layer (entry.cpp): its WinMain and its resources.
#pragma once

#include "ceresource.h"
#include "windows.h"

namespace ce {

using WinMainProc = int(WINAPI*)(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine,
                                 int showCommand);

// Chooses the driver (CE_DRIVER, default qt), installs the services and the program's
// resource table, and runs WinMain through the driver.
int RunProgram(int argc, char** argv, WinMainProc winMain, const ResourceTable& resources);

}  // namespace ce
