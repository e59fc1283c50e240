// A word the layer may have for the person at the start (what an earlier run could not do
// at its end), asked for and shown in a box once the program's window is up and no modal
// loop runs, so a wake-up start is handled before it.
#include "wm_internal.h"

namespace ce {
namespace {

std::u16string (*g_text)() = nullptr;
std::u16string g_caption;

}  // namespace

void SayOnceShown(std::u16string (*text)(), const std::u16string& caption) {
  g_text = text;
  g_caption = caption;
}

void ServeStartNotice() {
  if (!g_text || InModalLoop() || !RunningModalDialogs().empty()) return;
  HWND shown = nullptr;
  for (HWND hwnd : TopLevelList())
    if (Window* w = FindWindowRecord(hwnd); w && w->visible) shown = hwnd;
  if (!shown) return;
  const std::u16string text = g_text();
  g_text = nullptr;
  if (!text.empty()) MessageBoxW(shown, text.c_str(), g_caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace ce
