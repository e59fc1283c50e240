// Program entry, single instance and the frame window, shared by both programs.
#pragma once

#include "program_description.h"
#include "windows.h"

#include "runat_handshake.h"  // WM_APPRUNATTIME, the private wake-up message
// A mode value of the panels' "apply to all channels" routine, never posted.
#define CMD_SETTINGS_CHANGED 1225

// What the panel's WM_INITDIALOG gets as lParam: a start by the run-at-time service, or
// any other (a person, the login session).
enum class PanelStart : INT_PTR { Plain = 0, WakeUp = 1 };

extern HINSTANCE hInst;      // the module handle, for every resource, window and dialog
extern HWND hwndPanel;       // the panel dialog, child of the frame

// The whole run of a program from its WinMain: `program` becomes the description the shared
// code reads, then the first or second start, the message loop and its exit code.
int RunAlarmProgram(const ProgramDescription& program, HINSTANCE instance, LPWSTR commandLine,
                    int showCommand);
BOOL InitInstance(LPWSTR commandLine, int showCommand);
LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog template of resource `id` of this program, or nullptr.
LPCDLGTEMPLATEW LoadDialogTemplate(WORD id);
// True when the command line asks for a wake-up: its first 12 characters, case-sensitive.
bool IsRunAtTimeStart(LPCWSTR commandLine);
