#include "platform/LargeBuffers.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// What the allocator keeps beside a block of storage, at most: room left out
// of a rounded size so that the block itself spans whole huge pages.
constexpr std::size_t kAllocatorOverhead = 64;

}  // namespace

void MakeResident(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::uintptr_t kPage = 4096;
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (first + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (first + bytes) & ~(kPage - 1);
  // A system without it (before Linux 5.14) takes the faults as they come.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

void AdviseLargeStorage(char* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes < kHugePage) return;
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = first & ~(kHugePage - 1);
  const std::uintptr_t end = (first + bytes) & ~(kHugePage - 1);
  // A refusal (huge pages switched off, part of the range not mapped) leaves
  // ordinary pages, which is all that is lost.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

std::string NewRecordText(std::size_t bytes) {
  std::size_t room = bytes + bytes / 8 + 256;
  if (room >= 2 * kHugePage) {
    room = (room + kAllocatorOverhead + kHugePage - 1) / kHugePage * kHugePage - kAllocatorOverhead;
  }
  std::string text;
  text.reserve(room);
  AdviseLargeStorage(text.data(), bytes);
  if (bytes >= 2 * kHugePage) MakeResident(text.data(), bytes);
  return text;
}
