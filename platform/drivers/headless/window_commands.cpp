// The script's commands on the active window, as a person would give them: click, menu
// command, type, pick, key, show, expect.
#include <cstdio>

#include "cestring.h"
#include "command_outcome.h"
#include "session.h"
#include "window_dump.h"

namespace ce::headless {
namespace {

// Carries out script commands on the active window and judges each in one of a few ways.
// RunWindowCommand finds the window, handles the commands that need no control lookup there, then
// looks up the control and passes it with one WindowInfo snapshot to the helper for its kind. A
// command that does not fit the window is a script fault, input that a disabled or hidden target
// cannot take is only noted as ignored, and a wrong value is a failed expectation. InputDelivered
// is returned just where input went to the program; reading commands return Continued.
std::string Quoted16(const std::u16string& s) { return QuoteText(ce_utf16_to_utf8(s)); }

Outcome Click(const ScriptCommand& cmd, HWND control, const WindowInfo& info) {
  // The kind is tested before the state, so clicking an edit field is a script fault even while
  // that field is disabled.
  if (info.kind != ControlKind::PushButton && info.kind != ControlKind::CheckBox &&
      info.kind != ControlKind::RadioButton)
    return ScriptFault(cmd, "control " + std::to_string(cmd.id) + " is a " + KindName(info) +
                                ", not a button, check box or radio button");
  // ClickControl runs only when both flags are set. A control that is both disabled and hidden is
  // reported as disabled.
  if (!info.enabled || !info.visible || !ClickControl(control)) {
    NoteIgnored(cmd, info.enabled ? "the control is hidden" : "the control is disabled");
    return Continued();
  }
  return InputDelivered();
}

Outcome Type(const ScriptCommand& cmd, HWND control, const WindowInfo& info) {
  // The low two style bits give the combo box type: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
  // CBS_DROPDOWNLIST 3. Type 3 has no edit part, so typing into it is a fault that points to pick,
  // while 1 and 2 pass.
  const bool editable = info.kind == ControlKind::Edit ||
                        (info.kind == ControlKind::ComboBox && (info.style & 0x3) != CBS_DROPDOWNLIST);
  if (!editable)
    return ScriptFault(cmd, "control " + std::to_string(cmd.id) + " is a " + KindName(info) +
                                ", not an edit field" +
                                (info.kind == ControlKind::ComboBox ? " (use pick)" : ""));
  if (!info.enabled || !info.visible || !TypeIntoControl(control, ce_utf8_to_utf16(cmd.text))) {
    NoteIgnored(cmd, info.enabled ? "the control is hidden" : "the control is disabled");
    return Continued();
  }
  return InputDelivered();
}

Outcome Pick(const ScriptCommand& cmd, HWND control, const WindowInfo& info) {
  if (info.kind != ControlKind::ComboBox)
    return ScriptFault(cmd, "control " + std::to_string(cmd.id) + " is a " + KindName(info) +
                                ", not a combo box");
  // The cast turns a negative index into a huge one, so a single comparison covers both ends. With
  // 3 items, 0 to 2 pass while 3 and -1 are faults; an empty list refuses every index.
  if (static_cast<size_t>(cmd.index) >= info.items.size())
    return ScriptFault(cmd, "combo box " + std::to_string(cmd.id) + " has " +
                                std::to_string(info.items.size()) + " items, no item " +
                                std::to_string(cmd.index));
  if (!info.enabled || !info.visible || !PickComboItem(control, cmd.index)) {
    NoteIgnored(cmd, info.enabled ? "the control is hidden" : "the control is disabled");
    return Continued();
  }
  return InputDelivered();
}

// The key goes where the keyboard is: the named control, or the window itself.
Outcome Key(const ScriptCommand& cmd, HWND target) {
  // There is no kind check, since the target may be the window itself; the result of PressKey
  // alone decides.
  if (!PressKey(target, cmd.key)) {
    NoteIgnored(cmd, "the control is disabled or hidden");
    return Continued();
  }
  return InputDelivered();
}

Outcome Command(const ScriptCommand& cmd, HWND active) {
  const UINT command = static_cast<UINT>(cmd.id);
  // Menus come first, so a menu item with the id IDOK is used before the dialog's own OK button.
  if (const auto target = FindMenuCommand(active, command)) {
    // The command goes to the window that owns the bar, which may lie inside the active one. A
    // disabled command is not sent at all.
    if (!target->enabled || !MenuCommand(target->owner, command)) {
      NoteIgnored(cmd, "the command is disabled");
      return Continued();
    }
    return InputDelivered();
  }
  // The Done or title-bar OK button is the OK command of a dialog without a bar button.
  const WindowInfo info = GetWindowInfo(active);
  if (cmd.id == IDOK && (info.doneButton || (info.exStyle & WS_EX_CAPTIONOKBTN))) {
    // BN_CLICKED is 0, so wParam is just IDOK, and lParam is 0 because no control handle is given.
    // SendMessageW returns only after the window has handled the message.
    SendMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return InputDelivered();
  }
  return ScriptFault(cmd, "no menu command " + std::to_string(cmd.id) + " in the active window");
}

Outcome Expect(const ScriptCommand& cmd, HWND active) {
  std::u16string actual;
  // A control wins over a menu command with the same id; the menus are searched only when no
  // control has it.
  if (HWND control = FindControl(active, cmd.id))
    actual = GetWindowInfo(control).text;
  else if (const auto target = FindMenuCommand(active, static_cast<UINT>(cmd.id)))
    actual = target->text;
  else
    return ScriptFault(cmd, "no control " + std::to_string(cmd.id) + " in the active window");
  // The comparison is exact, in UTF-8, so case and spaces count.
  if (ce_utf16_to_utf8(actual) == cmd.text) return Continued();
  return ExpectFailed(cmd, "expect " + std::to_string(cmd.id) + ": expected " +
                               QuoteText(cmd.text) + ", actual " + Quoted16(actual));
}

Outcome ExpectHelpText(const ScriptCommand& cmd, HWND active) {
  HWND control = FindControl(active, cmd.id);
  if (!control) return ScriptFault(cmd, "no control " + std::to_string(cmd.id) + " in the active window");
  const WindowInfo info = GetWindowInfo(control);
  // Indexed by `cmd.index`, so the order must match the kHelp constants, and the index must be 0
  // to 2. An index that is neither kHelpName nor kHelpDescription reads the tip.
  static const char* const kFields[] = {"name", "description", "tip"};
  const std::u16string actual = cmd.index == kHelpName          ? AccessibleName(control)
                                : cmd.index == kHelpDescription ? info.description
                                                                : info.tip;
  if (ce_utf16_to_utf8(actual) == cmd.text) return Continued();
  return ExpectFailed(cmd, std::string("expect ") + kFields[cmd.index] + " " + std::to_string(cmd.id) +
                               ": expected " + QuoteText(cmd.text) + ", actual " + Quoted16(actual));
}

Outcome ExpectHelp(const ScriptCommand& cmd, HWND active) {
  const std::vector<std::string> faults = HelpFaults(active);
  if (faults.empty()) return Continued();
  // One failure lists all the faults of the window, each on its own line, instead of stopping at
  // the first.
  std::string what = "expect help: " + Quoted16(GetWindowInfo(active).text);
  for (const std::string& fault : faults) what += "\n  " + fault;
  return ExpectFailed(cmd, what);
}

}  // namespace

Outcome RunWindowCommand(const ScriptCommand& cmd, bool running) {
  if (!running) return ScriptFault(cmd, "no program is running (use start)");
  HWND active = ActiveWindow();
  if (!active) return ScriptFault(cmd, "the program has no window");

  // The commands down to Notice must be handled before the control lookup, which would fault them
  // when no control has `cmd.id`.
  if (cmd.kind == CommandKind::Show) {
    for (const std::string& line : DumpWindow(active)) std::printf("%s\n", line.c_str());
    return Continued();
  }
  if (cmd.kind == CommandKind::ShowHelp) {
    for (const std::string& line : DumpHelp(active)) std::printf("%s\n", line.c_str());
    return Continued();
  }
  if (cmd.kind == CommandKind::ExpectHelpText) return ExpectHelpText(cmd, active);
  if (cmd.kind == CommandKind::ExpectHelp) return ExpectHelp(cmd, active);
  if (cmd.kind == CommandKind::Command) return Command(cmd, active);
  if (cmd.kind == CommandKind::Expect) return Expect(cmd, active);
  if (cmd.kind == CommandKind::Key && cmd.toWindow) return Key(cmd, active);
  if (cmd.kind == CommandKind::Notice) {
    // A missing action is only noted, so the script goes on.
    if (ChooseNoticeAction(cmd.id)) return InputDelivered();
    NoteIgnored(cmd, "no notification up offers action " + std::to_string(cmd.id));
    return Continued();
  }

  HWND control = FindControl(active, cmd.id);
  if (!control) return ScriptFault(cmd, "no control " + std::to_string(cmd.id) + " in the active window");
  const WindowInfo info = GetWindowInfo(control);
  switch (cmd.kind) {
    case CommandKind::Click: return Click(cmd, control, info);
    case CommandKind::Type: return Type(cmd, control, info);
    case CommandKind::Pick: return Pick(cmd, control, info);
    case CommandKind::Key: return Key(cmd, control);
    default: return ScriptFault(cmd, "not a window command");
  }
}

}  // namespace ce::headless
