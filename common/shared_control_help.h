// The help rows of the windows both programs share: the Option and Font dialogs and the
// About box, for the program described at start.
#pragma once

#include <span>

#include "control_help.h"

std::span<const ControlHelp> SharedControlHelp();
