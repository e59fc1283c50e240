// The process entry of both programs: hands the program's WinMain and resource table to
// the layer, which chooses its driver and runs WinMain.
#include "program_entry.h"

int main(int argc, char** argv) { return ce::RunProgram(argc, argv, WinMain, CeModuleResources()); }
