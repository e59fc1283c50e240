// The writer thread behind the store's commits.
#include "registry_writer.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "registry_save_notice.h"

namespace ce::registry {
namespace {

struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<StoreEdit> edits;  // queued or being written, oldest first
  bool writeBehind = false;
  bool writerRunning = false;
  bool failed = false;
};

// Never destroyed: the detached writer may still wait on it while the process ends.
Queue& TheQueue() {
  static Queue* queue = new Queue;
  return *queue;
}

void WriterLoop() {
  Queue& q = TheQueue();
  std::unique_lock<std::mutex> lock(q.mutex);
  for (;;) {
    q.changed.wait(lock, [&q] { return !q.edits.empty(); });
    const std::vector<StoreEdit> batch(q.edits.begin(), q.edits.end());
    lock.unlock();
    // Kept in the queue while being written: a read meanwhile still applies them (an
    // edit applied twice gives the same store).
    const bool ok = CommitStore([&batch](Store& store) {
      for (const StoreEdit& edit : batch) edit(store);
    });
    lock.lock();
    q.edits.erase(q.edits.begin(), q.edits.begin() + static_cast<std::ptrdiff_t>(batch.size()));
    if (!ok) q.failed = true;
    q.changed.notify_all();
  }
}

// A forked child has no writer thread: it starts its own at its first queued commit.
void LockForFork() { TheQueue().mutex.lock(); }
void UnlockInParent() { TheQueue().mutex.unlock(); }
void UnlockInChild() {
  TheQueue().writerRunning = false;
  TheQueue().mutex.unlock();
}

void FlushAtExit() { FlushQueuedCommits(); }

void StartWriterLocked(Queue& q) {
  if (q.writerRunning) return;
  static bool registered = false;
  if (!registered) {
    registered = true;
    pthread_atfork(LockForFork, UnlockInParent, UnlockInChild);
    std::atexit(FlushAtExit);
  }
  std::thread(WriterLoop).detach();
  q.writerRunning = true;
}

}  // namespace

void SetWriteBehind(bool on) {
  if (!on) FlushQueuedCommits();
  // The writer's failures reach this thread through the core's wait, at once.
  if (on) WatchFailuresFromOtherThreads();
  else StopWatchingFailuresFromOtherThreads();
  std::lock_guard<std::mutex> lock(TheQueue().mutex);
  TheQueue().writeBehind = on;
}

bool FinishSaves() {
  FlushQueuedCommits();
  return TellLostChangesAtEnd();
}

bool CommitOrQueue(StoreEdit edit) {
  Queue& q = TheQueue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.writeBehind) {
      StartWriterLocked(q);
      q.edits.push_back(std::move(edit));
      q.changed.notify_all();
      // An earlier save that did not reach the disk is told to this caller, on its
      // thread, where the person can be told.
      const bool earlierFailed = q.failed;
      q.failed = false;
      return !earlierFailed;
    }
  }
  // Synchronous, but after anything still queued from before, to keep the order.
  FlushQueuedCommits();
  return CommitStore(edit);
}

std::shared_ptr<const Store> ReadStoreWithQueued() {
  Queue& q = TheQueue();
  // Held across the read, so the writer cannot drop an edit from the queue between our
  // reading the old file and applying the queue.
  std::lock_guard<std::mutex> lock(q.mutex);
  std::shared_ptr<const Store> stored =
      q.writeBehind ? ReadCurrentStoreWithoutLockWhenSound() : ReadCurrentStore();
  if (q.edits.empty()) return stored;
  auto withQueued = std::make_shared<Store>(*stored);
  for (const StoreEdit& edit : q.edits) edit(*withQueued);
  return withQueued;
}

bool FlushQueuedCommits() {
  Queue& q = TheQueue();
  std::unique_lock<std::mutex> lock(q.mutex);
  if (q.edits.empty() && !q.failed) return true;
  if (!q.writerRunning && !q.edits.empty()) StartWriterLocked(q);
  q.changed.wait(lock, [&q] { return q.edits.empty(); });
  const bool ok = !q.failed;
  q.failed = false;
  return ok;
}

}  // namespace ce::registry
