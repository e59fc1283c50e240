// The description of the program running, given once at start.
#include "program_description.h"

namespace {
const ProgramDescription* Description = nullptr;
}

void DescribeProgram(const ProgramDescription& description) { Description = &description; }

const ProgramDescription& Program() { return *Description; }
