#include "platform/text/LargeBuffers.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// What the allocator keeps beside a block of storage, at most: room left out
// of a rounded size so that the block itself spans whole huge pages.
constexpr std::size_t kAllocatorOverhead = 64;

#if defined(__linux__)
// Gives the system `advice` on the pages from `begin` to `end` (multiples of
// the page size). Only advice: a system that refuses it (an older kernel, huge
// pages switched off) takes the faults as they come, which is all that is lost.
void Advise(std::uintptr_t begin, std::uintptr_t end, int advice) {
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}
#endif

// Asks for huge pages for the 2 MiB blocks that the `bytes` bytes at `data`
// fill to their end (and the block they begin in), before any of them is
// touched. Whatever else shares those blocks is not changed by it.
void AdviseHugePages([[maybe_unused]] char* data, [[maybe_unused]] std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  Advise(first & ~(kHugePage - 1), (first + bytes) & ~(kHugePage - 1), MADV_HUGEPAGE);
#endif
}

}  // namespace

void MakeResident([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  constexpr std::uintptr_t kPage = 4096;
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  Advise((first + kPage - 1) & ~(kPage - 1), (first + bytes) & ~(kPage - 1), MADV_POPULATE_WRITE);
#endif
}

std::string NewRecordText(std::size_t bytes) {
  std::size_t room = bytes + bytes / 8 + 256;
  std::string text;
  if (room < 2 * kHugePage) {
    text.reserve(room);
    return text;
  }
  room = (room + kAllocatorOverhead + kHugePage - 1) / kHugePage * kHugePage - kAllocatorOverhead;
  text.reserve(room);
  AdviseHugePages(text.data(), bytes);
  MakeResident(text.data(), bytes);
  return text;
}
