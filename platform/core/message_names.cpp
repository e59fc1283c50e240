// The layer's message numbers and parameters as trace lines show them.
#include <cstdio>

#include "traced_events.h"

namespace ce {
namespace {

// The table below fills these entries with string literals, so a name lives as long as the program
// and nobody frees it.
struct MessageNumber {
  unsigned number;
  const char* name;
};

// The # operator takes the argument as it is spelled, before any macro expansion, while the first
// use becomes the number. Both halves of an entry thus come from one word and cannot drift apart.
#define CE_MESSAGE(name) {name, #name}
// The messages the layer sends, handles or offers the programs (one name per number).
constexpr MessageNumber kMessageNames[] = {
    CE_MESSAGE(WM_NULL),           CE_MESSAGE(WM_CREATE),          CE_MESSAGE(WM_DESTROY),
    CE_MESSAGE(WM_MOVE),           CE_MESSAGE(WM_SIZE),            CE_MESSAGE(WM_ACTIVATE),
    CE_MESSAGE(WM_SETFOCUS),       CE_MESSAGE(WM_KILLFOCUS),       CE_MESSAGE(WM_ENABLE),
    CE_MESSAGE(WM_SETTEXT),        CE_MESSAGE(WM_GETTEXT),         CE_MESSAGE(WM_GETTEXTLENGTH),
    CE_MESSAGE(WM_PAINT),          CE_MESSAGE(WM_CLOSE),           CE_MESSAGE(WM_QUIT),
    CE_MESSAGE(WM_ERASEBKGND),     CE_MESSAGE(WM_SHOWWINDOW),      CE_MESSAGE(WM_SETTINGCHANGE),
    CE_MESSAGE(WM_SETFONT),        CE_MESSAGE(WM_GETFONT),         CE_MESSAGE(WM_NOTIFY),
    CE_MESSAGE(WM_KEYDOWN),        CE_MESSAGE(WM_KEYUP),           CE_MESSAGE(WM_CHAR),
    CE_MESSAGE(WM_INITDIALOG),     CE_MESSAGE(WM_COMMAND),         CE_MESSAGE(WM_SYSCOMMAND),
    CE_MESSAGE(WM_TIMER),          CE_MESSAGE(WM_INITMENUPOPUP),   CE_MESSAGE(WM_CTLCOLORMSGBOX),
    CE_MESSAGE(WM_CTLCOLOREDIT),   CE_MESSAGE(WM_CTLCOLORLISTBOX), CE_MESSAGE(WM_CTLCOLORBTN),
    CE_MESSAGE(WM_CTLCOLORDLG),    CE_MESSAGE(WM_CTLCOLORSCROLLBAR), CE_MESSAGE(WM_CTLCOLORSTATIC),
    CE_MESSAGE(WM_LBUTTONDOWN),    CE_MESSAGE(WM_LBUTTONUP),       CE_MESSAGE(BM_GETCHECK),
    CE_MESSAGE(BM_SETCHECK),       CE_MESSAGE(BM_GETSTATE),        CE_MESSAGE(BM_SETSTATE),
    CE_MESSAGE(BM_CLICK),          CE_MESSAGE(STM_SETICON),        CE_MESSAGE(EM_GETSEL),
    CE_MESSAGE(EM_SETSEL),         CE_MESSAGE(EM_LIMITTEXT),       CE_MESSAGE(EM_GETLIMITTEXT),
    CE_MESSAGE(CB_GETEDITSEL),     CE_MESSAGE(CB_LIMITTEXT),       CE_MESSAGE(CB_SETEDITSEL),
    CE_MESSAGE(CB_ADDSTRING),      CE_MESSAGE(CB_DELETESTRING),    CE_MESSAGE(CB_GETCOUNT),
    CE_MESSAGE(CB_GETCURSEL),      CE_MESSAGE(CB_GETLBTEXT),       CE_MESSAGE(CB_GETLBTEXTLEN),
    CE_MESSAGE(CB_INSERTSTRING),   CE_MESSAGE(CB_RESETCONTENT),    CE_MESSAGE(CB_FINDSTRING),
    CE_MESSAGE(CB_SELECTSTRING),   CE_MESSAGE(CB_SETCURSEL),       CE_MESSAGE(CB_SHOWDROPDOWN),
    CE_MESSAGE(CB_GETITEMDATA),    CE_MESSAGE(CB_SETITEMDATA),     CE_MESSAGE(CB_FINDSTRINGEXACT),
    CE_MESSAGE(TB_ENABLEBUTTON),   CE_MESSAGE(TB_CHECKBUTTON),     CE_MESSAGE(TB_ISBUTTONENABLED),
    CE_MESSAGE(TB_GETBUTTONINFO),  CE_MESSAGE(TB_SETBUTTONINFO),   CE_MESSAGE(SHCMBM_GETSUBMENU),
};
#undef CE_MESSAGE

// Numbers above the programs' own range (WM_USER to 0x7FFF) are no one's in this layer.
constexpr unsigned kUserRangeEnd = 0x8000;

}  // namespace

// Searches the table from the front, so the earlier entry would win if two shared a number. The
// table comes before the range test: a listed message in the user range shows its own name, not an
// offset.
std::string MessageName(UINT msg) {
  for (const MessageNumber& known : kMessageNames)
    if (known.number == msg) return known.name;
  char text[24];
  // With WM_USER at 0x0400, message 0x0465 becomes "WM_USER+101". Unlisted numbers below WM_USER
  // or from 0x8000 up appear in hexadecimal, padded to at least four digits, as in "0x8001".
  if (msg >= WM_USER && msg < kUserRangeEnd) std::snprintf(text, sizeof text, "WM_USER+%u", msg - WM_USER);
  else std::snprintf(text, sizeof text, "0x%04x", msg);
  return text;
}

// WM_COMMAND packs two values into wParam: 0x00010005 with a zero lParam reads "id 5 code 1
// control 0x0". WM_TIMER shows its wParam alone, so a timer procedure carried in lParam does not
// appear in the trace.
std::string MessageParameters(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The longest form, two 64-bit values in hexadecimal, takes 51 characters and the terminator.
  // The casts to unsigned long long make the arguments match %llx and %llu whatever the width of
  // WPARAM and LPARAM.
  char text[96];
  if (msg == WM_COMMAND)
    std::snprintf(text, sizeof text, "id %u code %u control 0x%llx", static_cast<unsigned>(LOWORD(wParam)),
                  static_cast<unsigned>(HIWORD(wParam)), static_cast<unsigned long long>(lParam));
  else if (msg == WM_TIMER)
    std::snprintf(text, sizeof text, "timer %llu", static_cast<unsigned long long>(wParam));
  else
    std::snprintf(text, sizeof text, "wParam 0x%llx lParam 0x%llx", static_cast<unsigned long long>(wParam),
                  static_cast<unsigned long long>(lParam));
  return text;
}

}  // namespace ce
