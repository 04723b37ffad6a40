#include "platform/files/FileStream.h"

namespace {

FileWriterFactory& InstalledFactory() {
  static FileWriterFactory factory;
  return factory;
}

}  // namespace

void SetFileWriterFactory(FileWriterFactory factory) { InstalledFactory() = std::move(factory); }

std::unique_ptr<FileWriter> OpenFileWriter(std::string_view path) {
  const FileWriterFactory& factory = InstalledFactory();
  return factory ? factory(path) : NewSystemFileWriter(path);
}
