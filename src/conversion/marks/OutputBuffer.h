// The buffer the SGF writer appends the converted record to: one block of
// storage, sized up front from the record and grown only if that was too
// little, written through a cursor so that appending a few bytes costs a
// compare and a copy. Its storage moves in from OutputText and back out, so a
// batch of records reuses one allocation.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class OutputBuffer {
 public:
  // Takes `storage` over (its bytes do not matter) with room for `expected`
  // bytes; nothing is written yet.
  void Start(std::string&& storage, std::size_t expected);

  // Takes `storage` over with its first `kept` bytes as written, and room for
  // `expected` bytes in all.
  void Continue(std::string&& storage, std::size_t kept, std::size_t expected);

  void Put(std::string_view bytes) {
    if (static_cast<std::size_t>(end_ - at_) < bytes.size()) Grow(bytes.size());
    std::memcpy(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  void Put(char byte) {
    if (at_ == end_) Grow(1);
    *at_++ = byte;
  }

  // Room for `count` bytes, counted as written; the caller fills them.
  char* Claim(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) Grow(count);
    char* const room = at_;
    at_ += count;
    return room;
  }

  // The bytes written, in the storage taken over; the buffer is then empty.
  std::string Finish();

 private:
  void Grow(std::size_t more);

  std::string storage_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};
