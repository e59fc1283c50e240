// FillShellServices: launching, keep-awake, display power and the system's sleep.
#include "shell_services.h"

#include "ce_modules.h"
#include "launched_processes.h"

namespace ce {

void FillShellServices(ServiceOps& services) {
  shell::FillShellExecute(services);
  shell::FillLaunchedProcesses(services);
  shell::FillKeepAwake(services);
  shell::FillDisplayPower(services);
  shell::FillSleepInhibitors(services);
}

}  // namespace ce
