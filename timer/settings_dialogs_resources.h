// The templates of the Option dialog (107) and the Font dialog (108), for the resource table.
#pragma once

#include "ceresource.h"

namespace ticora {

extern const DialogTemplate OptionDialogTemplate;
extern const DialogTemplate FontDialogTemplate;

}  // namespace ticora
