// Saves written behind the caller: with a person at the window, a commit hands its edit
// to one writer thread and returns, so the file's write, flush and rename never hold up
// the user-interface thread. The writer lands queued commits in their order, several at a
// time as one whole file (still old or new after a kill, never a mix); reads of this
// process see its queued commits; RegFlushKey waits until everything queued is on disk
// and says whether it got there. Off (every commit written before it returns) unless the
// program's start turns it on for its driver.
#pragma once

#include <functional>
#include <memory>

#include "registry_model.h"

namespace ce::registry {

using StoreEdit = std::function<void(Store&)>;

// On: later commits are queued, and a failure of the writer wakes the calling (user
// interface) thread's wait, which tells it. Off: waits for the queue first. RunProgram
// turns it on for the Qt driver; the headless driver and the tests without it keep every
// save synchronous.
void SetWriteBehind(bool on);
// Writes `edit` now (its result), or queues it when writing behind (true, unless an
// earlier queued commit failed to reach the disk).
bool CommitOrQueue(StoreEdit edit);
// ReadCurrentStore with this process's queued commits applied on top.
std::shared_ptr<const Store> ReadStoreWithQueued();
// Waits until every queued commit is on disk; false when one of them failed since the
// last flush.
bool FlushQueuedCommits();
// At the program's end, before its window goes: waits for the queue; false when the last
// save did not land, which is then said on standard error and in the box.
bool FinishSaves();

}  // namespace ce::registry
