// The window programs' run, the same with every display backend: the backend
// attached, the application named after the program file, the main window
// created and shown until it closes. A failed start-up shows its error box and
// ends the run without a window.
#pragma once

class DisplayBackend;

// `program_path` is the program file's path, which gives the application its
// title; `save_as_utf8` is --utf8. Returns the program's exit status.
int RunMainWindow(DisplayBackend& backend, const char* program_path, bool save_as_utf8 = false);
