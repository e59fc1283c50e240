// The queue of a person's input between the widgets and the core.
#include "qt_input.h"

#include <deque>

#include "ce_wm.h"
#include "qt_mirror.h"

namespace ce::qt {
namespace {

// The callable holds its handles and text by value, so an entry stays deliverable after the widget
// that queued it is gone.
struct PendingInput {
  HWND target;
  std::function<bool()> deliver;
};

// Nothing locks this queue, so queueing and delivery must share one thread.
std::deque<PendingInput>& Queue() {
  static std::deque<PendingInput> queue;
  return queue;
}

void Enqueue(HWND target, std::function<bool()> deliver) {
  Queue().push_back({target, std::move(deliver)});
}

}  // namespace

// The text becomes an entry of its own, so callers must call this before their own Enqueue: typing
// "12" and clicking OK queues the text first, then the click.
void CommitTypingBefore(HWND target) {
  HWND edit = nullptr;
  std::u16string text;
  if (UncommittedTyping(target, &edit, &text))
    Enqueue(edit, [edit, text] { return TypeIntoControl(edit, text); });
}

void QueueClick(HWND control) {
  CommitTypingBefore(control);
  Enqueue(control, [control] { return ClickControl(control); });
}

void QueueTyping(HWND control, const std::u16string& text) {
  Enqueue(control, [control, text] { return TypeIntoControl(control, text); });
}

void QueuePick(HWND combo, int index) {
  CommitTypingBefore(combo);
  Enqueue(combo, [combo, index] { return PickComboItem(combo, index); });
}

void QueueMenuCommand(HWND owner, UINT command) {
  CommitTypingBefore(owner);
  Enqueue(owner, [owner, command] { return MenuCommand(owner, command); });
}

void QueueClose(HWND topLevel) {
  CommitTypingBefore(topLevel);
  Enqueue(topLevel, [topLevel] { return CloseWindow(topLevel); });
}

void QueueDone(HWND dialog) {
  CommitTypingBefore(dialog);
  // The shell's Done button sends the dialog the same command as its OK.
  Enqueue(dialog, [dialog] {
    // The window is checked at delivery, since an earlier entry may have destroyed it.
    return IsWindow(dialog) && PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
}

void QueueCommand(HWND sink, int id) {
  Enqueue(sink, [sink, id] { return IsWindow(sink) && PostMessageW(sink, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
}

void QueueKey(HWND target, UINT virtualKey) {
  CommitTypingBefore(target);
  Enqueue(target, [target, virtualKey] { return PressKey(target, virtualKey); });
}

bool HasPendingInput() { return !Queue().empty(); }

void DeliverPendingInput() {
  while (!Queue().empty()) {
    // The entry leaves the queue before it runs: if A's delivery re-enters this function, the
    // inner call starts at B, and the outer loop then finds the queue empty.
    PendingInput input = std::move(Queue().front());
    Queue().pop_front();
    input.deliver();
    // This runs even when delivery returned false, so a refused input also resets its widget.
    ShowCoreState(input.target);
  }
}

}  // namespace ce::qt
