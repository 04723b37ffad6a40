#include "platform/files/FileStream.h"

#include "platform/files/Errors.h"

namespace {

FileWriterFactory& InstalledFactory() {
  static FileWriterFactory factory;
  return factory;
}

}  // namespace

void SetFileWriterFactory(FileWriterFactory factory) { InstalledFactory() = std::move(factory); }

std::unique_ptr<FileWriter> OpenFileWriter(std::string_view path, const FileIdentity& spared) {
  const FileWriterFactory& factory = InstalledFactory();
  if (!factory) return NewSystemFileWriter(path, spared);
  if (spared.known && IdentityAt(path).Matches(spared)) throw EFCreateError(path);
  return factory(path);
}
