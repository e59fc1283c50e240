// Belvan as the shared code knows it: its description, handed over by its WinMain.
#pragma once

#include "program_description.h"

extern const ProgramDescription kBelvanProgram;
