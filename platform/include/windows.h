// Everything the programs call, in one include, as on the handheld.
#pragma once

#include "windef.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "winreg.h"
#include "mmsystem.h"
#include "shellapi.h"
#include "commdlg.h"
#include "aygshell.h"
#include "notify.h"
#include "controlhelp.h"
#include "cestring.h"

// The program's entry, called by the layer's start-up.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
