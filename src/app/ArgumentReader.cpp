#include "app/ArgumentReader.h"

#include <optional>

namespace {

constexpr ToolkitOption kQtOptions[] = {
    // QGuiApplication
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-geometry", true},
    {"-qwindowtitle", true},
    {"-title", true},
    {"-qwindowicon", true},
    {"-icon", true},
    {"-session", true},
    {"-reverse", false},
    {"-testability", false},
    {"-qmljsdebugger=", false},
    // QApplication
    {"-style", true},
    {"-style=", false},
    {"-stylesheet", true},
    {"-stylesheet=", false},
    {"-widgetcount", false},
    // the X11 platform
    {"-display", true},
    {"-name", true},
    {"-visual", true},
    {"-nograb", false},
    {"-dograb", false},
};

// The toolkit option `argument` is, if any: "--name" is read as "-name".
std::optional<ToolkitOption> ToolkitOptionOf(std::span<const ToolkitOption> options,
                                             std::string_view argument) {
  if (argument.starts_with("--")) argument.remove_prefix(1);
  for (const ToolkitOption& option : options) {
    if (option.name.ends_with('=') ? argument.starts_with(option.name) : argument == option.name) {
      return option;
    }
  }
  return std::nullopt;
}

}  // namespace

ArgumentsRead ReadArguments(const ArgumentRules& rules,
                            std::span<const std::string_view> arguments) {
  ArgumentsRead read;
  std::optional<ArgumentsRead::Outcome> answer;  // --help or --version, the first
  const auto mistake = [&read](ArgumentsRead::Outcome outcome, std::size_t at) {
    if (read.outcome != ArgumentsRead::Outcome::kGoOn) return;
    read.outcome = outcome;
    read.at = at;
  };
  const auto take_folder = [&](std::size_t at) {
    if (read.folder == kNoArgument) {
      read.folder = at;
    } else {
      mistake(ArgumentsRead::Outcome::kSecondFolder, at);
    }
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    if (options_ended || !arg.starts_with('-')) {
      take_folder(i);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--utf8") {
      read.utf8 = true;
    } else if (arg == "--verbose" && rules.takes_verbose) {
      read.verbose = true;
    } else if (arg == "--choose-folder" && rules.takes_choose_folder) {
      read.choose_folder = true;
    } else if ((arg == "--help" || arg == "-h") && rules.takes_help_and_version) {
      if (!answer) answer = ArgumentsRead::Outcome::kHelp;
    } else if (arg == "--version" && rules.takes_help_and_version) {
      if (!answer) answer = ArgumentsRead::Outcome::kVersion;
    } else if (const auto option = ToolkitOptionOf(rules.toolkit_options, arg)) {
      read.toolkit_arguments.push_back(i);
      if (!option->takes_value) continue;
      if (i + 1 == arguments.size()) {
        mistake(ArgumentsRead::Outcome::kMissingValue, i);
      } else {
        read.toolkit_arguments.push_back(++i);
      }
    } else {
      mistake(ArgumentsRead::Outcome::kUnknownOption, i);
    }
  }
  if (answer) {
    read.outcome = *answer;
    read.at = kNoArgument;
  }
  return read;
}

std::span<const ToolkitOption> QtOptions() { return kQtOptions; }
