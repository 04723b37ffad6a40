#include "conversion/marks/OutputBuffer.h"

#include <algorithm>
#include <utility>

#include "conversion/marks/Text.h"

void OutputBuffer::Start(std::string&& storage, std::size_t expected) {
  Continue(std::move(storage), 0, expected);
}

void OutputBuffer::Continue(std::string&& storage, std::size_t kept, std::size_t expected) {
  storage_ = std::move(storage);
  // Cut first, so that storage too small is replaced without copying bytes
  // nobody keeps; the cursor writes every byte that Finish keeps.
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
