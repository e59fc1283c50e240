// The shell module's parts, each filling its entries of the service table.
#pragma once

#include "ce_driver.h"

namespace ce::shell {

void FillShellExecute(ServiceOps& services);  // shell_execute
void FillKeepAwake(ServiceOps& services);     // key_event
void FillDisplayPower(ServiceOps& services);  // display_escape
void FillSleepInhibitors(ServiceOps& services);  // keep_system_awake, watch_system_sleep

}  // namespace ce::shell
