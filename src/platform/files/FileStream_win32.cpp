#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>

#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileStream_win32.h"
#include "platform/files/Handle_win32.h"
#include "platform/files/RecordFile.h"
#include "platform/text/WideStrings.h"

namespace {

// ReadFile and WriteFile take a 32-bit count; larger texts go in pieces.
constexpr std::size_t kLargestRequest = 0x7FFFFFFF;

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
    written_any_ = true;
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

  // The system copies the file into the temporary one (CopyFileExW: a shared
  // copy of its blocks where the volume has them, a copy made by the server
  // on a network share), by the file's name as the system has it now. The
  // record is held open shared for reading only (RecordFile), so that this
  // name leads to the file loaded, and nobody can have written to it since.
  // The temporary file is let go for the copy and opened again after it, its
  // attributes and times those of a file newly written, as a written output
  // has them. A copy that fails, or that the look afterwards does not trust,
  // leaves the temporary file empty for the loaded bytes to be written.
  std::size_t CopyFrom(const RecordFile& file, std::size_t count) override {
    if (written_any_ || count == 0 || count != file.Size() || !file.Unchanged()) return 0;
    const std::wstring source = FinalPath(reinterpret_cast<HANDLE>(file.Handle()));
    if (source.empty() || !file_.Close()) return Reopened(0);
    const bool copied =
        CopyFileExW(source.c_str(), temporary_.c_str(), nullptr, nullptr, nullptr, 0) != FALSE;
    const std::size_t done = Reopened(copied ? count : 0);
    if (done == 0) return 0;
    LARGE_INTEGER size{};
    FILE_BASIC_INFO basic{};
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    basic.LastWriteTime.LowPart = basic.LastAccessTime.LowPart = basic.ChangeTime.LowPart =
        now.dwLowDateTime;
    basic.LastWriteTime.HighPart = basic.LastAccessTime.HighPart = basic.ChangeTime.HighPart =
        static_cast<LONG>(now.dwHighDateTime);
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    if (!GetFileSizeEx(file_.Get(), &size) || static_cast<std::uint64_t>(size.QuadPart) != count ||
        !file.Unchanged() ||
        !SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic) ||
        !SetFilePointerEx(file_.Get(), size, nullptr, FILE_BEGIN)) {
      return Emptied();
    }
    written_any_ = true;
    return count;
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

  // The file's path as the system has it, whatever name opened it: empty
  // when it will not say.
  static std::wstring FinalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
      if (length == 0) return {};
      if (length < path.size()) {
        path.resize(length);
        return path;
      }
      path.resize(length);
    }
  }

  // Opens the temporary file again after a copy (made afresh should the copy
  // have taken it away): answers `copied`, or 0 with the file emptied where
  // it is not as the copy should have left it. A temporary file that cannot
  // be opened again fails every write after it.
  std::size_t Reopened(std::size_t copied) {
    file_.Reset(CreateFileW(temporary_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_.Get() == INVALID_HANDLE_VALUE) return 0;
    return copied == 0 ? Emptied() : copied;
  }

  // Empties the temporary file, for the loaded bytes to be written: 0.
  std::size_t Emptied() {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file_.Get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.Get())) {
      file_.Close();
    }
    return 0;
  }

  std::string path_;  // as the caller spelled it, for the error message
  std::wstring target_;
  std::wstring temporary_;
  Handle file_;
  Handle folder_;  // held so that the folder keeps its name until the save is done
  FileIdentity spared_;
  bool committed_ = false;
  bool written_any_ = false;  // whether the temporary file holds bytes already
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
