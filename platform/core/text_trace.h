// When CE_TRACE_TEXT names a file, every dialog item text a program sets is appended to it
// with the wall-clock moment, so display timing can be measured from outside the program.
#pragma once

#include "windows.h"

namespace ce {

void TraceDlgItemText(int id, LPCWSTR text);

}  // namespace ce
