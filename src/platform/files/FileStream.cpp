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

std::string ReadFileBytes(std::string_view path, std::size_t limit, FileIdentity* read_from,
                          const PieceAppender& append) {
  const RecordFile file(path);
  if (read_from != nullptr) *read_from = file.Identity();
  return file.Read(limit, append);
}
