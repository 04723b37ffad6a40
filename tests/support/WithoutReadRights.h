// A folder that cannot be listed, as another user meets it, also where the
// tests run as root: root's rights to read and search any folder
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) are set aside, for this process
// while a WithoutReadRights lives, and for a program started through
// kWithoutReadRights. A user without them has no such rights to set aside.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

// A command's prefix for a program started through a shell: util-linux's
// setpriv, with both rights out of the bounding set, which a program started
// by root takes its rights from.
inline constexpr const char* kWithoutReadRights =
    "setpriv --bounding-set=-dac_override,-dac_read_search ";

class WithoutReadRights {
 public:
  WithoutReadRights() {
    if (syscall(SYS_capget, &header_, saved_) != 0) std::abort();
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (syscall(SYS_capset, &header_, reduced) != 0) std::abort();
  }
  ~WithoutReadRights() { syscall(SYS_capset, &header_, saved_); }
  WithoutReadRights(const WithoutReadRights&) = delete;
  WithoutReadRights& operator=(const WithoutReadRights&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

}  // namespace testing_support
