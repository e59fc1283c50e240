// Belvan's help table (control_help.h), handed to the shared code in its description.
#pragma once

#include <span>

#include "control_help.h"

namespace belvan {
extern const std::span<const ControlHelp> kHelp;
}  // namespace belvan
