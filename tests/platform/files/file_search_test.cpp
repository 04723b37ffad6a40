#include "platform/files/FileSearch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "support/TempFolder.h"
#include "support/WithoutReadRights.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

std::vector<std::string> Search(std::string_view pattern, int attributes) {
  std::vector<std::string> names;
  FileSearch search;
  TSearchRec entry;
  for (int rc = search.FindFirst(pattern, attributes, entry); rc == 0;
       rc = search.FindNext(entry)) {
    names.push_back(entry.Name + ((entry.Attr & faDirectory) != 0 ? "/" : ""));
  }
  return names;
}

std::set<std::string> AsSet(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

TEST(FileSearchTest, PlainFilesAndFoldersWithoutRegardToCase) {
  TempFolder folder;
  WriteFile("a.sgf", "x");
  WriteFile("B.SGF", "x");
  WriteFile("c.Sgf", "x");
  WriteFile("d.txt", "x");
  WriteFile("e.sgfx", "x");
  WriteFile(".hidden.sgf", "x");
  std::filesystem::create_directory("x.sgf");
  std::filesystem::create_directory(".h.sgf");
  ASSERT_EQ(mkfifo("f.sgf", 0600), 0);
  std::filesystem::create_symlink("a.sgf", "link.sgf");
  std::filesystem::create_symlink("missing", "broken.sgf");
  std::filesystem::create_symlink("x.sgf", "dirlink.sgf");

  EXPECT_EQ(AsSet(Search("*.sgf", faDirectory)),
            (std::set<std::string>{"a.sgf", "B.SGF", "c.Sgf", "link.sgf", "x.sgf/", ".h.sgf/",
                                   "dirlink.sgf/"}));
  EXPECT_EQ(AsSet(Search("*.sgf", 0)),
            (std::set<std::string>{"a.sgf", "B.SGF", "c.Sgf", "link.sgf"}));
}

TEST(FileSearchTest, SocketsArePassedOver) {
  TempFolder folder;
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "s.sgf");
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(Search("*.sgf", faDirectory).empty());
  close(fd);
}

TEST(FileSearchTest, FolderSearchSeesDotOfAnEmptyFolder) {
  TempFolder folder;
  EXPECT_TRUE(Search("./NewFile/*.*", faDirectory).empty());  // no such folder
  CreateFolder("./NewFile");
  EXPECT_EQ(AsSet(Search("./NewFile/*.*", faDirectory)), (std::set<std::string>{"./", "../"}));
  CreateFolder("./NewFile");  // already there: nothing happens, nothing is said
  EXPECT_TRUE(std::filesystem::is_directory("NewFile"));
}

TEST(FileSearchTest, NamesInTheFileSystemsOwnBytes) {
  TempFolder folder;
  const std::string japanese = "\xe6\xa3\x8b\xe8\xad\x9c.sgf";  // UTF-8
  const std::string invalid = "\xff\x81.sgf";                   // not UTF-8
  WriteFile(japanese, "x");
  WriteFile(invalid, "x");
  EXPECT_EQ(AsSet(Search("*.sgf", faDirectory)), (std::set<std::string>{japanese, invalid}));
}

// A search that finds nothing says so; one whose folder cannot be listed
// gives the system's error, which the window tells, never "nothing found".
TEST(FileSearchTest, NothingFoundIsNotAFolderThatCannotBeListed) {
  TempFolder folder;
  WriteFile("a.txt", "x");
  std::filesystem::create_directory("locked");
  WriteFile("locked/r.sgf", "x");
  ASSERT_EQ(chmod("locked", 0311), 0);
  const struct {
    const char* pattern;
    int answer;
  } cases[] = {
      {"*.sgf", kNoMoreEntries},
      {"./nowhere/*.sgf", ENOENT},
      {"a.txt/*.sgf", ENOTDIR},
      {"locked/*.sgf", EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const testing_support::WithoutReadRights rights;
    FileSearch search;
    TSearchRec entry;
    EXPECT_EQ(search.FindFirst(c.pattern, faDirectory, entry), c.answer);
    EXPECT_EQ(search.FindNext(entry), kNoMoreEntries);
  }
  EXPECT_EQ(SearchFailure(EACCES), "Permission denied");
  ASSERT_EQ(chmod("locked", 0755), 0);
}

}  // namespace
