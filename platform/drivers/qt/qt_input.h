// A person's input on the widgets, handed to the core outside Qt's own event handling:
// widgets queue it, the event wait delivers it in order once Qt's handler has returned,
// so a program that opens a modal dialog from a click never runs inside a Qt handler.
#pragma once

#include <functional>
#include <string>

#include "windows.h"

namespace ce::qt {

void QueueClick(HWND control);
void QueueTyping(HWND control, const std::u16string& text);
void QueuePick(HWND combo, int index);
void QueueMenuCommand(HWND owner, UINT command);
void QueueClose(HWND topLevel);
void QueueDone(HWND dialog);  // the Done / caption OK button: IDOK to the dialog
// A command chosen outside the window (a notification's action): WM_COMMAND `id` to `sink`.
void QueueCommand(HWND sink, int id);
// A key for the dialog manager (Enter, Esc), pressed where the keyboard is.
void QueueKey(HWND target, UINT virtualKey);

bool HasPendingInput();
// Delivers every queued input in order; each target is shown again afterwards, so a
// widget that changed on its own (a manual check box) shows the core's state.
void DeliverPendingInput();

// The text typed into an edit or combo edit that the core has not been told yet: it is
// handed over before any click or command in the same window, as leaving the field would.
void CommitTypingBefore(HWND target);

}  // namespace ce::qt
