#include "conversion/OutputBuffer.h"

#include <algorithm>
#include <utility>

#include "conversion/Text.h"

void OutputBuffer::Start(std::string&& storage, std::size_t expected,
                         void (*advise)(char* data, std::size_t bytes)) {
  expected = std::max<std::size_t>(expected, 16);
  storage_ = std::move(storage);
  if (storage_.capacity() < expected) {
    std::string fresh;
    fresh.reserve(expected);
    if (advise != nullptr) advise(fresh.data(), fresh.capacity());
    storage_ = std::move(fresh);
  }
  // The cursor writes every byte that Finish keeps.
  OverwriteText(storage_, expected, [](char*, std::size_t size) { return size; });
  at_ = storage_.data();
  end_ = at_ + storage_.size();
}

void OutputBuffer::Continue(std::string&& storage, std::size_t kept, std::size_t expected) {
  storage_ = std::move(storage);
  storage_.resize(std::min(storage_.size(), kept));
  OverwriteText(storage_, std::max({expected, kept, std::size_t{16}}),
                [](char*, std::size_t size) { return size; });
  at_ = storage_.data() + kept;
  end_ = storage_.data() + storage_.size();
}

void OutputBuffer::Grow(std::size_t more) {
  const auto written = static_cast<std::size_t>(at_ - storage_.data());
  OverwriteText(storage_, std::max(storage_.size() * 2, written + more),
                [](char*, std::size_t size) { return size; });
  at_ = storage_.data() + written;
  end_ = storage_.data() + storage_.size();
}

std::string OutputBuffer::Finish() {
  storage_.resize(static_cast<std::size_t>(at_ - storage_.data()));
  at_ = end_ = nullptr;
  return std::move(storage_);
}
