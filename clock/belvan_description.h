// Belvan as the shared code knows it (its description, handed over by its WinMain) and as
// the layer does (its resource table).
#pragma once

#include "ceresource.h"
#include "program_description.h"

extern const ProgramDescription kBelvanProgram;

namespace belvan {
// The panel, dialogs, menus, menu bars, strings and icon of Belvan.
const ResourceTable& Resources();
}  // namespace belvan
