// What the trace files share among themselves: the name the lines carry.
#pragma once

#include <string>

namespace ce {

std::string& TraceProgramName();

}  // namespace ce
