// The wildcard file search: started with a pattern and an attribute mask, it
// yields one entry a call, in the order the file system lists them.
//
// With faDirectory in the mask it yields plain files and folders; without it,
// plain files only. Hidden and system entries are passed over unless they are
// folders and the mask asks for folders. On Linux a name beginning with "." is
// the hidden one, anything neither a plain file nor a folder (FIFO, socket,
// device, a broken link) is passed over, a link counts as what it points to,
// and the wildcard matches without regard to ASCII case, as on Windows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;

// No (further) entry matches.
inline constexpr int kNoMoreEntries = -1;

// The system's reason for a search's error code, as a short phrase
// ("Permission denied").
std::string SearchFailure(int code);

struct TSearchRec {
  std::string Name;  // the entry's long name, as the file system spells it
  int Attr = 0;      // attribute bits; faDirectory marks a folder
};

class FileSearch {
 public:
  FileSearch();
  ~FileSearch();
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  // `pattern` is a folder path followed by a wildcard ("*.sgf",
  // "./NewFile/*.*"). Both answer 0 with `entry` filled, kNoMoreEntries when
  // there is no (further) entry, or the system's error code when the folder
  // cannot be listed (SearchFailure names it).
  int FindFirst(std::string_view pattern, int attributes, TSearchRec& entry);
  int FindNext(TSearchRec& entry);
  void FindClose();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Creates a folder; whether that worked is not reported, as a later save into
// it shows.
void CreateFolder(std::string_view path);
