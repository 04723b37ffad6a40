// Input that reached the application while it ran without its message loop.
#pragma once

// Delivers every event waiting now, the window system's included, except the
// user's input (mouse buttons and moves, keys, wheel, touch and tablet), which
// is dropped. Input that arrives after this returns is delivered as usual.
void DropPendingInput();
