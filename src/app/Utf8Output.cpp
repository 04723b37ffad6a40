#include "app/Utf8Output.h"

#include "platform/text/CharsetDecoding.h"

namespace {

class PlatformDecoder final : public CharsetDecoder {
 public:
  bool CanDecode(const Charset& charset) const override { return ::CanDecode(charset); }
  bool DecodeExact(const Charset& charset, std::string_view bytes, std::string& utf8,
                   std::size_t& unread_at) const override {
    return ::DecodeExact(charset, bytes, utf8, unread_at);
  }
};

}  // namespace

const CharsetDecoder& SystemDecoder() {
  static const PlatformDecoder decoder;
  return decoder;
}
