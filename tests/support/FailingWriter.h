// A writer for the file stream's seam (SetFileWriterFactory) that passes at
// most `budget` bytes in all on to another writer, as a full disk would, and
// at most `piece` bytes a request, as a system that writes a large request in
// part does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/files/FileStream.h"

namespace testing_support {

class FailingWriter : public FileWriter {
 public:
  // `requests`, if given, counts the write requests; it outlives the writer,
  // which a save destroys.
  FailingWriter(std::unique_ptr<FileWriter> inner, std::size_t budget,
                std::size_t piece = std::string_view::npos, std::size_t* requests = nullptr)
      : inner_(std::move(inner)), budget_(budget), piece_(piece), requests_(requests) {}
  std::size_t Write(std::string_view bytes) override {
    const std::size_t written = inner_->Write(bytes.substr(0, std::min(budget_, piece_)));
    budget_ -= written;
    if (requests_ != nullptr) ++*requests_;
    return written;
  }
  void Commit() override { inner_->Commit(); }

 private:
  std::unique_ptr<FileWriter> inner_;
  std::size_t budget_;
  std::size_t piece_;
  std::size_t* requests_;
};

}  // namespace testing_support
