// The templates of the Option dialog (107) and the Font dialog (110), for the resource table.
#pragma once

#include "ceresource.h"

namespace belvan {

extern const DialogTemplate OptionDialogTemplate;
extern const DialogTemplate FontDialogTemplate;

}  // namespace belvan
