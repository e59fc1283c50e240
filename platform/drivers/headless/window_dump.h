// What a person sees of the active window: its controls and menu bar as `show` lines,
// and the lookups the script's commands make by control or command id.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ce_wm.h"

namespace ce::headless {

// Every control of `top` and of its panels (children in creation order), then its menu
// bars: `ID KIND "TEXT" [checked] [disabled] [hidden] [sel=N]`.
std::vector<std::string> DumpWindow(HWND top);

// What CeSetControlHelp gave each control shown in `top` (hidden ones left out), in
// creation order: `ID KIND name="NAME" description="TEXT" tip="TEXT"`, NAME as a screen
// reader has it (ce::AccessibleName).
std::vector<std::string> DumpHelp(HWND top);
// Each control shown in `top` whose name, description or tip is empty, and each name two
// of them share: one line each; none when every control is explained.
std::vector<std::string> HelpFaults(HWND top);

// The first control with this id under `top` (depth first, creation order).
HWND FindControl(HWND top, int id);

// A command of a menu bar reachable from `top`: a bar button or an item of its menus.
struct MenuCommandTarget {
  HWND owner = nullptr;  // the window whose menu bar holds it
  bool enabled = false;
  std::u16string text;
};
std::optional<MenuCommandTarget> FindMenuCommand(HWND top, UINT command);

const char* KindName(const WindowInfo& info);

}  // namespace ce::headless
