// Where the batch writes: the sub-folder "NewFile" of the current folder, one
// output file per record file under the same name. Error messages quote these
// paths exactly as they are spelled here.
#pragma once

#include <string>
#include <string_view>

#ifdef _WIN32
inline constexpr std::string_view kOutputFolder = ".\\NewFile";
inline constexpr std::string_view kOutputFolderSearch = ".\\NewFile\\*.*";
inline constexpr std::string_view kOutputPathPrefix = ".\\NewFile\\";
#else
inline constexpr std::string_view kOutputFolder = "./NewFile";
inline constexpr std::string_view kOutputFolderSearch = "./NewFile/*.*";
inline constexpr std::string_view kOutputPathPrefix = "./NewFile/";
#endif

// The output path of the record file `name`.
inline std::string OutputPath(std::string_view name) {
  std::string path(kOutputPathPrefix);
  path.append(name);
  return path;
}
