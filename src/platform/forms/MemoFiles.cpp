#include "platform/forms/MemoFiles.h"

#include <cstring>

#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/forms/Controls.h"
#include "platform/text/LineBreaks.h"

std::string LoadRecordText(std::string_view path, std::size_t capacity, FileIdentity* read_from,
                           bool* held_zero) {
  // A large file's line breaks are normalised piece by piece as it is read.
  LineBreakAppender appender;
  std::string bytes =
      ReadFileBytes(path, capacity + 1, read_from,
                    [&appender](std::string& text, std::string_view piece, std::size_t total) {
                      appender.Append(text, piece, total);
                    });
  const bool normalised = appender.Used() && appender.Finish(bytes);
  // Cutting at the first zero byte before or after normalising gives the
  // same text.
  if (const void* zero = std::memchr(bytes.data(), 0, bytes.size())) {
    bytes.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data()));
    if (held_zero != nullptr) *held_zero = true;
  }
  if (normalised) {
    if (bytes.size() > capacity) throw EInvalidOperation();
    return bytes;
  }
  // Normalising at most doubles a text, so only one longer than half the
  // capacity needs counting before the normalised copy is made.
  if (bytes.size() > capacity ||
      (bytes.size() > capacity / 2 && NormalisedLength(bytes) > capacity)) {
    throw EInvalidOperation();
  }
  return NormaliseLineBreaks(std::move(bytes));
}

std::string LoadWholeFileHoldingZero(std::string_view path, std::size_t capacity,
                                     FileIdentity* read_from) {
  std::string bytes = ReadFileBytes(path, capacity + 1, read_from);
  if (bytes.size() > capacity || std::memchr(bytes.data(), 0, bytes.size()) == nullptr) return {};
  return bytes;
}

// A writer may take fewer bytes than it was given at a time: the rest follows
// until all are written, or until a write takes none (the write has failed).
void SaveRecordText(std::string_view path, std::string_view text, const FileIdentity& spared) {
  const std::unique_ptr<FileWriter> writer = OpenFileWriter(path, spared);
  while (!text.empty()) {
    const std::size_t written = writer->Write(text);
    if (written == 0 || written > text.size()) throw EWriteError();
    text.remove_prefix(written);
  }
  writer->Commit();
}

// The loaded text holds no zero byte already: no second look for one.
void TMemo::LoadFromFile(std::string_view path, FileIdentity* read_from) {
  text_ = LoadRecordText(path, kCapacity, read_from);
}

// The file is read a second time, whole, only when the load found a zero
// byte in it; one that no longer holds one by then keeps the load's text.
bool TMemo::LoadWholeFromFile(std::string_view path, FileIdentity* read_from) {
  bool held_zero = false;
  text_ = LoadRecordText(path, kCapacity, read_from, &held_zero);
  if (!held_zero) return false;
  std::string whole = LoadWholeFileHoldingZero(path, kCapacity, read_from);
  if (whole.empty()) return false;
  text_ = std::move(whole);
  return true;
}

void TMemo::SaveToFile(std::string_view path, const FileIdentity& spared) const {
  SaveRecordText(path, Text(), spared);
}
