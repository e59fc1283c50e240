// The modules of the layer as the program entry assembles them.
#pragma once

#include "ce_driver.h"

namespace ce {

// Real services, each filled by its module (audio/, shell/, runat/).
void FillAudioServices(ServiceOps& services);     // play_sound, get_volume, set_volume
void FillShellServices(ServiceOps& services);     // shell_execute, key_event, display_escape,
                                                  // keep_system_awake, watch_system_sleep
void FillRunAtServices(ServiceOps& services);     // run_app_at_time
void FillInstanceServices(ServiceOps& services);  // find/send/foreground/publish_instance

// Drivers: their entry points, and the services they replace (choosers, message box,
// fonts for qt; every outside service, recorded, for headless).
DriverOps QtDriverOps();
void FillQtServices(ServiceOps& services);
DriverOps HeadlessDriverOps();
void FillHeadlessServices(ServiceOps& services);

}  // namespace ce
