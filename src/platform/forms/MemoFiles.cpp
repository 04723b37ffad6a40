#include "platform/forms/MemoFiles.h"

#include <cstring>

#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/files/RecordFile.h"
#include "platform/forms/Controls.h"
#include "platform/text/LineBreaks.h"

std::string LoadRecordText(const RecordFile& file, std::size_t capacity, bool* held_zero) {
  // A large file's line breaks are normalised piece by piece as it is read,
  // and the reading stops at the piece that holds a zero byte: the text ends
  // there (a record in UTF-16 is cut at its second byte or so).
  LineBreakAppender appender;
  bool zero_in_piece = false;
  std::string bytes = file.Read(
      capacity + 1,
      [&appender, &zero_in_piece](std::string& text, std::string_view piece, std::size_t total) {
        appender.Append(text, piece, total);
        zero_in_piece = std::memchr(piece.data(), 0, piece.size()) != nullptr;
        return !zero_in_piece;
      });
  const bool normalised = appender.Used() && appender.Finish(bytes);
  // Cutting at the first zero byte before or after normalising gives the
  // same text. Pieces have been looked at for one already.
  const void* zero =
      appender.Used() && !zero_in_piece ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
  if (zero != nullptr) {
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

std::string LoadWholeFileHoldingZero(const RecordFile& file, std::size_t capacity) {
  std::string bytes = file.Read(capacity + 1);
  if (bytes.size() > capacity || std::memchr(bytes.data(), 0, bytes.size()) == nullptr) return {};
  return bytes;
}

// A writer may take fewer bytes than it was given at a time: the rest follows
// until all are written, or until a write takes none (the write has failed).
void SaveRecordText(std::string_view path, std::string_view text, const FileIdentity& spared,
                    const RecordFile* copy_from) {
  const std::unique_ptr<FileWriter> writer = OpenFileWriter(path, spared);
  if (copy_from != nullptr) text.remove_prefix(writer->CopyFrom(*copy_from, text.size()));
  while (!text.empty()) {
    const std::size_t written = writer->Write(text);
    if (written == 0 || written > text.size()) throw EWriteError();
    text.remove_prefix(written);
  }
  writer->Commit();
}

TMemo::TMemo(TForm* owner, std::string name) : TControl(owner, Kind::Memo, std::move(name)) {}
TMemo::~TMemo() = default;

void TMemo::Clear() {
  text_.clear();
  ForgetFile();
}

std::string TMemo::TakeText() {
  lent_ = as_in_file_ ? text_.data() : nullptr;
  as_in_file_ = false;
  return std::exchange(text_, std::string());
}

// The text that comes back is known to be the one lent only by where its
// bytes stand, which a short text does not keep: that one is written.
void TMemo::GiveBackText(std::string&& text) {
  const bool same =
      lent_ != nullptr && text.data() == lent_ && file_ != nullptr && text.size() == file_->Size();
  text_ = std::move(text);
  lent_ = nullptr;
  as_in_file_ = same;
}

// The loaded text holds no zero byte already: no second look for one.
void TMemo::LoadFromFile(std::string_view path, FileIdentity* read_from) {
  Load(path, read_from, false);
}

bool TMemo::LoadWholeFromFile(std::string_view path, FileIdentity* read_from) {
  return Load(path, read_from, true);
}

// The file stays open until the text is replaced or cleared. Its text is the
// file's bytes as they stand when nothing was cut or normalised: normalising
// only ever adds bytes, so a text as long as the file is the file. Taken
// whole, a file is read a second time, whole, only when the load found a
// zero byte in it (one that no longer holds one by then keeps the load's
// text); a large one whose first bytes hold a zero byte (UTF-16) is read
// whole at once, so that its load's text never takes memory the size of the
// file beside it.
bool TMemo::Load(std::string_view path, FileIdentity* read_from, bool whole) {
  constexpr std::size_t kHead = std::size_t{4} << 10;
  ForgetFile();
  text_.clear();
  auto file = std::make_unique<RecordFile>(path);
  if (read_from != nullptr) *read_from = file->Identity();
  whole = whole && file->Size() <= kCapacity;
  bool head_zero = false;
  if (whole && file->Size() > kHead) {
    const std::string head = file->Read(kHead);
    head_zero = std::memchr(head.data(), 0, head.size()) != nullptr;
  }
  bool held_zero = head_zero;
  bool loaded_whole = false;
  if (!head_zero) text_ = LoadRecordText(*file, kCapacity, &held_zero);
  if (held_zero && whole) {
    if (std::string bytes = LoadWholeFileHoldingZero(*file, kCapacity); !bytes.empty()) {
      text_ = std::move(bytes);
      loaded_whole = true;
    }
  }
  // The head held a zero byte that the file no longer holds.
  if (head_zero && !loaded_whole) text_ = LoadRecordText(*file, kCapacity);
  as_in_file_ = (loaded_whole || !held_zero) && text_.size() == file->Size();
  file_ = std::move(file);
  return loaded_whole;
}

void TMemo::ForgetFile() {
  file_.reset();
  as_in_file_ = false;
  lent_ = nullptr;
}

void TMemo::SaveToFile(std::string_view path, const FileIdentity& spared) const {
  SaveRecordText(path, Text(), spared, as_in_file_ ? file_.get() : nullptr);
}
