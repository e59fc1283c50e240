// Handing a due entry to its program when it already runs.
#pragma once

#include "runat_store.h"

namespace ce::runat {

enum class Delivery {
  Delivered,   // the running instance handled the wake-up
  Unanswered,  // it was sent, but no answer came (not sent again)
  NoInstance,  // nothing listens at the entry's instance socket: start the program
};

Delivery DeliverToRunningInstance(const Entry& entry);

}  // namespace ce::runat
