#include "platform/files/RemovedOnSignal_posix.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace {

constexpr std::array kTerminatingSignals = {SIGTERM, SIGINT, SIGHUP};

// The registered names, read by the handler. A slot holds a folder and a name
// in it, or nothing; a save takes one slot, so a few are plenty.
using Entry = RemovedOnSignal::Entry;
std::array<std::atomic<const Entry*>, 16> registered;
static_assert(std::atomic<const Entry*>::is_always_lock_free);

extern "C" void RemoveRegisteredAndEnd(int signal_number) {
  for (auto& slot : registered) {
    if (const Entry* entry = slot.load()) ::unlinkat(entry->folder, entry->name, 0);
  }
  // SA_RESETHAND gave the signal back its default action; raised again, it is
  // delivered as the handler returns and ends the program as it would have.
  ::raise(signal_number);
}

void InstallHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (const int signal_number : kTerminatingSignals) {
      struct sigaction current {};
      if (::sigaction(signal_number, nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = RemoveRegisteredAndEnd;
      sigemptyset(&action.sa_mask);
      for (const int other : kTerminatingSignals) sigaddset(&action.sa_mask, other);
      action.sa_flags = SA_RESETHAND;
      ::sigaction(signal_number, &action, nullptr);
    }
  });
}

}  // namespace

void RemovedOnSignal::Register(int folder, const std::string& name) {
  Release();
  InstallHandlers();
  entry_ = {folder, name.c_str()};
  for (std::size_t k = 0; k < registered.size(); ++k) {
    const Entry* expected = nullptr;
    if (registered[k].compare_exchange_strong(expected, &entry_)) {
      slot_ = static_cast<int>(k);
      return;
    }
  }
}

void RemovedOnSignal::Release() {
  if (slot_ < 0) return;
  registered[static_cast<std::size_t>(slot_)].store(nullptr);
  slot_ = -1;
}

TerminatingSignalsHeld::TerminatingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : kTerminatingSignals) sigaddset(&held, signal_number);
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TerminatingSignalsHeld::~TerminatingSignalsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}
