// The process entry of both programs: the layer chooses its driver and runs WinMain.
#include "ce_driver.h"

int main(int argc, char** argv) { return ce::RunProgram(argc, argv); }
