// Whether a signal asked the program to end: the state alone, in an object of its own, so
// the registry can ask without drawing in the window manager.
#include "ce_driver.h"

namespace ce {
namespace {
int g_endSignal = 0;
}  // namespace

bool EndRequested() { return g_endSignal != 0; }
int EndSignal() { return g_endSignal; }
void SetEndSignal(int signo) { g_endSignal = signo; }

}  // namespace ce
