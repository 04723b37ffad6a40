// Files that must not outlive the program: a save's temporary file, while it
// bears a name, is removed when SIGTERM, SIGINT or SIGHUP ends the program,
// which then ends with that signal's usual status. A signal that was ignored
// or handled when the first name was registered is left as it was (nohup's
// ignored SIGHUP, a caller's own handler). SIGKILL cannot be caught: a name
// registered when it strikes stays.
#pragma once

#include <signal.h>

#include <string>

// One name at a time registered for removal on a terminating signal, until
// Release or destruction.
class RemovedOnSignal {
 public:
  // What the signal handler removes: a name in a folder.
  struct Entry {
    int folder;
    const char* name;
  };

  RemovedOnSignal() = default;
  ~RemovedOnSignal() { Release(); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // Registers `name` in the folder that the descriptor `folder` stands for,
  // releasing whatever was registered before: the name is looked up there,
  // not by a path that another process could turn elsewhere meanwhile. The
  // string and the descriptor must outlive the registration.
  void Register(int folder, const std::string& name);
  // The name is no longer removed on a signal (it was renamed or removed).
  void Release();

 private:
  Entry entry_{};
  int slot_ = -1;
};

// Holds SIGTERM, SIGINT and SIGHUP back from the calling thread while this
// lives, so that a step such as "give the file a name, then register it" is
// not cut in two; a signal that arrives meanwhile is delivered at the end.
class TerminatingSignalsHeld {
 public:
  TerminatingSignalsHeld();
  ~TerminatingSignalsHeld();
  TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
  TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};
