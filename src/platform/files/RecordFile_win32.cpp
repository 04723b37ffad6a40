// A record file held open on Windows: shared for reading only, so that
// nobody writes, renames or removes it while the batch holds it; read whole
// from its start, and asked whether it is still as it was opened.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "conversion/marks/Text.h"
#include "platform/files/Errors.h"
#include "platform/files/RecordFile.h"
#include "platform/text/LargeBuffers.h"
#include "platform/text/WideStrings.h"

namespace {

// ReadFile takes a 32-bit count; larger texts go in pieces.
constexpr std::size_t kLargestRead = 0x7FFFFFFF;

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

// What the open file is now; nothing known when the system will not say.
FileState StateOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandle(file, &info) ||
      !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return {};
  }
  // Times in ticks of 100 ns, kept whole in the seconds' place.
  return {{info.dwVolumeSerialNumber,
           (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true},
          (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
          Ticks(info.ftLastWriteTime),
          0,
          basic.ChangeTime.QuadPart,
          0};
}

}  // namespace

RecordFile::RecordFile(std::string_view path) : path_(path), handle_(0) {
  // Others may go on reading the record meanwhile, but not write to it.
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EFOpenError(path);
  // A folder does not open without backup semantics; a device or a pipe does.
  const FileState state = GetFileType(file) == FILE_TYPE_DISK ? StateOf(file) : FileState{};
  if (!state.identity.known) {
    CloseHandle(file);
    throw EFOpenError(path);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  opened_ = state;
}

RecordFile::~RecordFile() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

bool RecordFile::Unchanged() const { return StateOf(reinterpret_cast<HANDLE>(handle_)) == opened_; }

std::string RecordFile::Read(std::size_t limit, const PieceAppender& /*append*/) const {
  const auto file = reinterpret_cast<HANDLE>(handle_);
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(opened_.size, limit));
  std::string bytes = NewRecordText(count);
  bool failed = false;
  OverwriteText(bytes, count, [file, &failed](char* data, std::size_t wanted) {
    std::size_t done = 0;
    while (done < wanted) {
      const auto piece = static_cast<DWORD>(std::min(wanted - done, kLargestRead));
      // Each read says where it reads, so that a second read of the file
      // begins at its start again.
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(done);
      at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
      DWORD got = 0;
      if (!ReadFile(file, data + done, piece, &got, &at) && GetLastError() != ERROR_HANDLE_EOF) {
        failed = true;
      }
      if (failed || got == 0) break;  // an error, or the file got shorter after its size was taken
      done += got;
    }
    return done;
  });
  if (failed) throw EFOpenError(path_);
  return bytes;
}
