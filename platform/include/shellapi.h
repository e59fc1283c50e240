// Opening files and starting programs.
#pragma once

#include "windef.h"

// Declares ShellExecuteEx, whose one structure carries the whole request in and the results out,
// such as the process handle in hProcess that SEE_MASK_NOCLOSEPROCESS asks for.
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

typedef struct _SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOW, SHELLEXECUTEINFO, *LPSHELLEXECUTEINFOW;

BOOL ShellExecuteEx(LPSHELLEXECUTEINFOW info);
#define ShellExecuteExW ShellExecuteEx

// The process a start with SEE_MASK_NOCLOSEPROCESS left in hProcess: TerminateProcess ends
// it together with what it started for the file; CloseHandle lets the handle go (the
// process itself runs on).
BOOL TerminateProcess(HANDLE process, DWORD exitCode);
BOOL CloseHandle(HANDLE handle);
