// What assistive technology (AT-SPI through Qt) learns of the controls: their real roles,
// names by the core's rule, check states, and children in creation order.
#pragma once

namespace ce::qt {

// Registers the interfaces for the driver's own widgets; once, when Qt comes up.
void InstallAccessibility();

}  // namespace ce::qt
