// The keyboard, the mouse and the focus as the framework's windows have them:
// Enter presses the focused button, a window activated again gives the focus
// back to its control, and input made while a click handler runs is dropped.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/win32/Win32Window.h"

namespace win32_backend {

// Removes the mouse and keyboard messages waiting in the thread's queue. A
// click handler runs its work without the message loop, so the window takes
// no input meanwhile; what the user clicked or typed then is dropped rather
// than carried out afterwards, when the window may mean something else by it
// (the button that started the batch reads "Close" once it is done).
// Non-client mouse messages, a click on the frame's close box among them,
// stay queued.
void DropQueuedInput();

// The first control in tab order that can take the focus, or nullptr.
TControl* FirstFocusable(const TForm& form);

// Gives the focus to the control that had it when the window was last
// deactivated, or, when that one can take it no more, to the first control
// that can. Answers false when no control can take the focus.
bool RestoreFocus(const Window& window);

// Presses the button of one of `windows` that `message` is for when it is
// the Enter key going down; answers whether it did, and so took the message.
bool PressedByEnter(const MSG& message, const std::vector<std::unique_ptr<Window>>& windows);

}  // namespace win32_backend
