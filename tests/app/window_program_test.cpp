// The window program as a program, started as a person or a desktop starts
// it: --help, --version and the usage errors it answers without a display,
// and Qt's own options beside a folder, which Qt takes while the program
// enters the folder and opens its window there (on Qt's offscreen platform,
// chosen by the -platform option itself where no display is set).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The environment of a session without a display: no X server, no Wayland
// compositor and no platform chosen for Qt, with `extra` ("NAME=value") added.
std::vector<std::string> WithoutDisplay(std::initializer_list<const char*> extra = {}) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM") continue;
    environment.emplace_back(text);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// The program started from the current folder with `arguments` in
// `environment`, its standard output and error caught in files outside that
// folder, its standard input /dev/null. Ended with SIGKILL if still running
// when dropped.
class Started {
 public:
  Started(std::vector<std::string> arguments, std::vector<std::string> environment) {
    std::string pattern = (fs::temp_directory_path() / "vantrel-window-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    capture_ = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (capture_ / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (capture_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    arguments.insert(arguments.begin(), VANTREL_WINDOW_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, VANTREL_WINDOW_PROGRAM, &actions, nullptr, argv.data(), envp.data()) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Started() {
    if (Running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(capture_, ignored);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  bool Running() const { return pid_ > 0 && !ended_; }

  // Waits up to `limit` for the program to end; its raw wait status, or
  // nothing when it is still running then.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (Running()) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
      } else if (std::chrono::steady_clock::now() >= until) {
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    return pid_ > 0 ? std::optional<int>(status_) : std::nullopt;
  }

  // Its exit status once it has ended by itself within the limit; -1 when it
  // did not (killed or still running).
  int ExitStatus(std::chrono::milliseconds limit = 30s) {
    const std::optional<int> raw = Wait(limit);
    return raw && WIFEXITED(*raw) ? WEXITSTATUS(*raw) : -1;
  }

  // Sends SIGTERM to a program still running and waits for its end: the raw
  // wait status, as Wait gives it.
  std::optional<int> Terminate() {
    if (Running()) kill(pid_, SIGTERM);
    return Wait(30s);
  }

  // The folder it works in, as the system shows it.
  fs::path Folder() const {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid_) + "/cwd", error);
  }

  std::string Out() const { return ReadFile(capture_ / "out"); }
  std::string Err() const { return ReadFile(capture_ / "err"); }

 private:
  fs::path capture_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// What the program itself wrote to standard error, from its first line on:
// what Qt writes there once it has started (a warning about the environment)
// comes before.
std::string OwnLines(const std::string& err) {
  if (err.starts_with("vantrel2sgf: ")) return err;
  const std::size_t at = err.find("\nvantrel2sgf: ");
  return at == std::string::npos ? "" : err.substr(at + 1);
}

std::string Joined(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments)
    joined.append(joined.empty() ? "" : " ") += argument;
  return joined;
}

constexpr std::string_view kUsageLine =
    "Usage: vantrel2sgf [--utf8] [--choose-folder] [QT-OPTION...] [--] [FOLDER]";

// --help and --version are answered before Qt starts: without any display,
// and with Qt's own options given too, which then never reach Qt.
TEST(WindowProgramTest, HelpAndVersionNeedNoDisplay) {
  const TempFolder folder;
  const struct {
    std::vector<std::string> arguments;
    std::string_view first_line;
  } cases[] = {
      {{"--help"}, kUsageLine},
      {{"-h"}, kUsageLine},
      {{"--utf8", "no-such-folder", "--help"}, kUsageLine},
      {{"-platform", "xcb", "--help"}, kUsageLine},
      {{"--version"}, "vantrel2sgf " VANTREL_EXPECTED_VERSION},
      {{"-style", "Fusion", "--version", "--choose-folder"},
       "vantrel2sgf " VANTREL_EXPECTED_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    Started program(c.arguments, WithoutDisplay());
    EXPECT_EQ(program.ExitStatus(), 0);
    const std::string out = program.Out();
    EXPECT_EQ(FirstLine(out), c.first_line);
    if (c.first_line == kUsageLine) {
      // The whole text, to its last line.
      EXPECT_TRUE(out.ends_with("then).\n")) << out;
    } else {
      EXPECT_EQ(out, std::string(c.first_line) + "\n");
    }
    EXPECT_EQ(program.Err(), "");
  }
  EXPECT_FALSE(fs::exists("NewFile"));
}

// Wrong arguments end it with status 2 and the reason on standard error,
// before any window. Every argument is read before Qt starts, so no display
// is needed; a folder given is entered then too, unless Qt has options, which
// it takes first (here the offscreen platform, named by the option itself or
// by the environment).
TEST(WindowProgramTest, UsageErrorsEndItWithStatus2) {
  const TempFolder folder;
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  const std::vector<std::string> no_display = WithoutDisplay();
  const std::vector<std::string> offscreen = WithoutDisplay({"QT_QPA_PLATFORM=offscreen"});
  // `qt` when Qt starts first: the row gives Qt options and a folder.
  const struct {
    std::vector<std::string> arguments;
    const std::vector<std::string>& environment;
    bool qt;
    std::string_view message;
  } cases[] = {
      {{"no-such-folder"}, no_display, false, "cannot enter folder 'no-such-folder': "},
      {{"r.sgf"}, no_display, false, "cannot enter folder 'r.sgf': "},
      {{"--utf8", "--choose-folder", "no-such-folder"},
       no_display,
       false,
       "cannot enter folder 'no-such-folder': "},
      {{".", "."}, no_display, false, "one folder at most\n"},
      {{"-platform", "offscreen", "no-such-folder"},
       no_display,
       true,
       "cannot enter folder 'no-such-folder': "},
      {{"no-such-folder", "-platform", "offscreen"},
       no_display,
       true,
       "cannot enter folder 'no-such-folder': "},
      {{"-platform", "offscreen", ".", "."}, no_display, false, "one folder at most\n"},
      {{"-platform", "offscreen", "--frobnicate", "."},
       no_display,
       false,
       "unknown option '--frobnicate'\n"},
      {{"--frobnicate"}, offscreen, false, "unknown option '--frobnicate'\n"},
      // Only Qt's own options go to Qt: anything else beginning with "-" is
      // told before Qt starts, with or without a display.
      {{"-"}, no_display, false, "unknown option '-'\n"},
      {{"-x"}, no_display, false, "unknown option '-x'\n"},
      {{"-x", "-platform", "offscreen"}, no_display, false, "unknown option '-x'\n"},
      {{"--\x1b[2J"}, no_display, false, "unknown option '--\\x1B[2J'\n"},
      {{"-platform"}, no_display, false, "option '-platform' needs a value\n"},
      // After "--", a folder named as an option.
      {{"--", "-x"}, no_display, false, "cannot enter folder '-x': "},
      {{"--", "-platform", "offscreen"}, no_display, false, "one folder at most\n"},
      {{"-style", "Fusion", "no-such-folder"},
       offscreen,
       true,
       "cannot enter folder 'no-such-folder': "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    Started program(c.arguments, c.environment);
    EXPECT_EQ(program.ExitStatus(), 2);
    EXPECT_EQ(program.Out(), "");
    const std::string err = program.Err();
    const std::string own = OwnLines(err);
    EXPECT_TRUE(own.starts_with("vantrel2sgf: " + std::string(c.message))) << err;
    EXPECT_TRUE(own.ends_with("\nTry 'vantrel2sgf --help'.\n")) << err;
    // Qt never started without its options: nothing of its own on the way.
    if (!c.qt) {
      EXPECT_EQ(own, err);
    }
  }
  EXPECT_FALSE(fs::exists("NewFile"));
}

// Without a display to open the window on, Qt cannot start: it says why,
// and the program ends with status 1 rather than Qt's abort.
TEST(WindowProgramTest, NoDisplayEndsItWithStatus1) {
  const TempFolder folder;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--"}, {"--utf8", "--", "."}}) {
    SCOPED_TRACE(Joined(arguments));
    Started program(arguments, WithoutDisplay({"QT_QPA_PLATFORM=xcb"}));
    const std::optional<int> ended = program.Wait(30s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 1) << *ended;
    EXPECT_TRUE(program.Err().ends_with(
        "\nvantrel2sgf: no display to open the window on; vantrel2sgf-batch converts a folder "
        "without one\n"))
        << program.Err();
  }
  EXPECT_FALSE(fs::exists("NewFile"));
}

// Qt's options before, after or among the program's own and the folder: Qt
// takes them (without a display, only the offscreen platform they name lets
// Qt start at all), the program enters the folder and its window stays open
// there until the program is ended.
TEST(WindowProgramTest, QtOptionsBesideAFolder) {
  const TempFolder folder;
  const fs::path records = folder.Path() / "records";
  fs::create_directory(records);
  WriteFile(records / "r.sgf", "(;GM[1];B[aa](;W[bb]);W[cc])");
  const std::string given = records.string();
  const std::vector<std::string> no_display = WithoutDisplay();
  const std::vector<std::string> offscreen = WithoutDisplay({"QT_QPA_PLATFORM=offscreen"});
  const struct {
    std::vector<std::string> arguments;
    const std::vector<std::string>& environment;
  } cases[] = {
      {{"-platform", "offscreen", given}, no_display},
      {{given, "-platform", "offscreen"}, no_display},
      {{"-platform", "offscreen", "--utf8", "-reverse", given}, no_display},
      {{"-style", "Fusion", given}, offscreen},
      {{"--choose-folder", "-style", "Fusion", given}, offscreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    Started program(c.arguments, c.environment);
    fs::path entered;
    for (auto until = std::chrono::steady_clock::now() + 30s;
         program.Running() && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(20ms)) {
      if (!program.Wait(0ms) && (entered = program.Folder()) == fs::canonical(records)) break;
    }
    EXPECT_EQ(entered, fs::canonical(records)) << program.Err();
    // The window's event loop: it goes on until the program is ended.
    EXPECT_FALSE(program.Wait(300ms).has_value()) << program.Err();
    const std::optional<int> ended = program.Terminate();
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGTERM);
    EXPECT_EQ(OwnLines(program.Err()), "") << program.Err();
    EXPECT_FALSE(fs::exists(records / "NewFile"));
  }
}

}  // namespace
