// The Pocket PC shell: menu bars, full-screen dialogs, activation handling.
#pragma once

#include "windef.h"

// Declares the shell's records, flag bits and messages, with no code behind them here. A program
// fills SHMENUBARINFO, SHCreateMenuBar gives the bar back in hwndMB, and the tool-bar messages
// then go to that window, with TBBUTTONINFO carrying a button's details.
typedef struct tagSHMENUBARINFO {
  DWORD cbSize;       // sizeof the record; not checked
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;    // menu-bar resource
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;        // out: the bar
  COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

BOOL SHCreateMenuBar(SHMENUBARINFO* info);

typedef struct tagSHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

// The SHIDIM_ bit belongs in dwMask and the SHIDIF_ bits in dwFlags; SHIDIM_FLAGS and
// SHIDIF_DONEBUTTON share the value 0x0001, so the compiler will not notice a swap.
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010

BOOL SHInitDialog(PSHINITDLGINFO info);

// Both handlers below take this record, so the caller keeps one for the window's life rather than
// one per message.
typedef struct tagSHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info,
                        DWORD flags);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// Tool-bar messages the programs send to a menu bar.
#define TB_ENABLEBUTTON (0x0400 + 1)
#define TB_CHECKBUTTON (0x0400 + 2)
#define TB_ISBUTTONENABLED (0x0400 + 9)
#define TB_GETBUTTONINFO (0x0400 + 63)
#define TB_SETBUTTONINFO (0x0400 + 64)
#define SHCMBM_GETSUBMENU (0x0400 + 401)

// These bits go in dwMask and tell which fields of TBBUTTONINFO count.
#define TBIF_IMAGE 0x0001
#define TBIF_TEXT 0x0002
#define TBIF_STATE 0x0004
#define TBIF_STYLE 0x0008
#define TBIF_LPARAM 0x0010
#define TBIF_COMMAND 0x0020
#define TBIF_SIZE 0x0040

// States combine in fsState: checked and enabled is 0x05, while 0x01 alone is a checked button
// that is disabled.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

// TBSTYLE_BUTTON is 0, so it cannot be tested with &.
#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_SEP 0x01
#define TBSTYLE_CHECK 0x02
#define TBSTYLE_GROUP 0x04
#define TBSTYLE_DROPDOWN 0x08
#define TBSTYLE_AUTOSIZE 0x10

#define I_IMAGENONE (-2)

typedef struct {
  UINT cbSize;        // sizeof the record; not checked
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;   // for a drop-down button: its HMENU
  LPWSTR pszText;
  int cchText;
} TBBUTTONINFOW, TBBUTTONINFO, *LPTBBUTTONINFO;
