#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>

#include "conversion/marks/Text.h"
#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileStream_win32.h"
#include "platform/text/LargeBuffers.h"
#include "platform/text/WideStrings.h"

namespace {

// ReadFile and WriteFile take a 32-bit count; larger texts go in pieces.
constexpr std::size_t kLargestRequest = 0x7FFFFFFF;

// Closes a handle on every way out.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const { return handle_; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
  }

 private:
  HANDLE handle_;
};

class Win32FileWriter final : public FileWriter {
 public:
  Win32FileWriter(std::string_view path, std::wstring target, std::wstring temporary, HANDLE file,
                  HANDLE folder, const FileIdentity& spared)
      : path_(path),
        target_(std::move(target)),
        temporary_(std::move(temporary)),
        file_(file),
        folder_(folder),
        spared_(spared) {}
  ~Win32FileWriter() override { Discard(); }
  Win32FileWriter(const Win32FileWriter&) = delete;
  Win32FileWriter& operator=(const Win32FileWriter&) = delete;

  std::size_t Write(std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const auto piece = static_cast<DWORD>(std::min(bytes.size() - done, kLargestRequest));
      DWORD written = 0;
      if (!WriteFile(file_.Get(), bytes.data() + done, piece, &written, nullptr)) break;
      done += written;
      if (written < piece) break;
    }
    return done;
  }

  void Commit() override {
    if (!file_.Close()) {
      Discard();
      throw EWriteError();
    }
    // What stands at the name now is looked at once more, right before it is
    // replaced: the file the output was made from may have come there since.
    if (IdentityAt(path_).Matches(spared_) ||
        !MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      Discard();
      throw EFCreateError(path_);
    }
    committed_ = true;
  }

 private:
  void Discard() {
    file_.Close();
    if (!committed_) DeleteFileW(temporary_.c_str());
  }

  std::string path_;  // as the caller spelled it, for the error message
  std::wstring target_;
  std::wstring temporary_;
  Handle file_;
  Handle folder_;  // held so that the folder keeps its name until the save is done
  FileIdentity spared_;
  bool committed_ = false;
};

// The target's folder, opened so that nobody can rename or remove it while
// the handle lives (it is shared for reading and writing, not for deletion):
// no other folder can be put in its place during the save, as a link to the
// records' own folder could be. Files in it are made and replaced as ever.
// The handle asks to list the folder, so that the sharing rules apply to it.
HANDLE OpenFolderOf(const std::wstring& target) {
  // Without its last backslash, but for a drive's root ("\\?\C:\").
  std::wstring folder = target.substr(0, target.find_last_of(L'\\'));
  if (folder.ends_with(L':')) folder += L'\\';
  return CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A short tag for a name (32-bit FNV-1a over its UTF-16 units), so that a
// temporary name says which output it stands for without growing with it.
unsigned long NameTag(std::wstring_view name) {
  std::uint32_t hash = 2166136261u;
  for (const wchar_t unit : name) {
    hash ^= static_cast<std::uint16_t>(unit);
    hash *= 16777619u;
  }
  return hash;
}

// "~TTTTTTTT.": what every temporary name for a save to `target_name` begins with.
std::wstring TemporaryNamePrefix(std::wstring_view target_name) {
  wchar_t prefix[16];
  std::swprintf(prefix, std::size(prefix), L"~%08lx.", NameTag(target_name));
  return prefix;
}

constexpr std::wstring_view kTemporarySuffix = L".tmp";
constexpr std::size_t kProcessAndCounterDigits = 12;

// Removes what saves to `target_name` in `folder` (ending in a backslash) left
// behind when their program was killed. A save still running holds its
// temporary file open, shared with nobody (CreateTemporaryFile), so that it
// cannot be deleted: the DeleteFileW fails and the file stays, as does one
// that cannot be deleted for any other reason.
void RemoveLeftoverTemporaryFiles(const std::wstring& folder, std::wstring_view target_name) {
  const std::wstring pattern =
      folder + TemporaryNamePrefix(target_name) + L"*" + std::wstring(kTemporarySuffix);
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The pattern matches short names too, and more than the exact form.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        IsTemporaryFileName(found.cFileName, target_name)) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Creates a new file beside `target` (a full path in the "\\?\" form) for the
// bytes to go to, opened for writing and shared with nobody (not even for
// deletion, which keeps it from the clean-up of another save of the same
// name); INVALID_HANDLE_VALUE when none can be made. The temporary name is
// short, whatever the target's length (FileStream_win32.h). Temporary files
// that killed saves of the same name left behind are removed first.
HANDLE CreateTemporaryFile(const std::wstring& target, std::wstring& temporary) {
  const std::size_t base_at = target.find_last_of(L'\\') + 1;
  const std::wstring folder = target.substr(0, base_at);
  const std::wstring_view target_name = std::wstring_view(target).substr(base_at);
  RemoveLeftoverTemporaryFiles(folder, target_name);
  const DWORD process = GetCurrentProcessId();
  const DWORD start = GetTickCount();
  for (DWORD attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + TemporaryFileName(target_name, process, start + attempt);
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

std::wstring TemporaryFileName(std::wstring_view target_name, unsigned long process,
                               unsigned long counter) {
  wchar_t rest[32];
  std::swprintf(rest, std::size(rest), L"%08lx%04lx", process & 0xFFFFFFFFul, counter & 0xFFFFul);
  return TemporaryNamePrefix(target_name) + rest + std::wstring(kTemporarySuffix);
}

bool IsTemporaryFileName(std::wstring_view name, std::wstring_view target_name) {
  const std::wstring prefix = TemporaryNamePrefix(target_name);
  if (name.size() != prefix.size() + kProcessAndCounterDigits + kTemporarySuffix.size() ||
      !name.starts_with(prefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::wstring_view digits = name.substr(prefix.size(), kProcessAndCounterDigits);
  return std::all_of(digits.begin(), digits.end(), [](wchar_t unit) {
    return (unit >= L'0' && unit <= L'9') || (unit >= L'a' && unit <= L'f');
  });
}

std::string ReadFileBytes(std::string_view path, std::size_t limit, FileIdentity* read_from,
                          const PieceAppender& /*append*/) {  // read in one piece
  // Others may go on reading the record meanwhile, but not write to it.
  const Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) throw EFOpenError(path);
  // A folder does not open without backup semantics; a device or a pipe does.
  LARGE_INTEGER size{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size)) {
    throw EFOpenError(path);
  }
  if (read_from != nullptr) {
    BY_HANDLE_FILE_INFORMATION info{};
    *read_from = {};
    if (GetFileInformationByHandle(file.Get(), &info)) {
      *read_from = {info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                    true};
    }
  }

  const std::size_t count = std::min(static_cast<std::size_t>(size.QuadPart), limit);
  std::string bytes = NewRecordText(count);
  bool failed = false;
  OverwriteText(bytes, count, [&file, &failed](char* data, std::size_t wanted) {
    std::size_t done = 0;
    while (done < wanted) {
      const auto piece = static_cast<DWORD>(std::min(wanted - done, kLargestRequest));
      DWORD got = 0;
      if (!ReadFile(file.Get(), data + done, piece, &got, nullptr)) failed = true;
      if (failed || got == 0) break;  // an error, or the file got shorter after its size was taken
      done += got;
    }
    return done;
  });
  if (failed) throw EFOpenError(path);
  return bytes;
}

std::unique_ptr<FileWriter> NewSystemFileWriter(std::string_view path, const FileIdentity& spared) {
  if (spared.known && IdentityAt(path).Matches(spared)) throw EFCreateError(path);
  std::wstring target = SystemPath(path);
  // What an ordinary create refuses stays refused: a folder or a read-only
  // file at the name, or a file that another process holds open. Opening an
  // existing target for writing, shared with nobody, asks exactly that.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Asked outright: an administrator (or Wine run as root) opens a read-only
    // file for writing all the same.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
      throw EFCreateError(path);
    }
    // A link at the name is examined itself, not what it leads to: the
    // save replaces the link.
    const Handle existing(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (existing.Get() == INVALID_HANDLE_VALUE) throw EFCreateError(path);
  }

  Handle folder(OpenFolderOf(target));
  if (folder.Get() == INVALID_HANDLE_VALUE) throw EFCreateError(path);
  std::wstring temporary;
  const HANDLE file = CreateTemporaryFile(target, temporary);
  if (file == INVALID_HANDLE_VALUE) throw EFCreateError(path);
  return std::make_unique<Win32FileWriter>(path, std::move(target), std::move(temporary), file,
                                           folder.Release(), spared);
}
