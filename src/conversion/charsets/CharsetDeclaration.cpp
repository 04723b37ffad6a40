#include "conversion/charsets/CharsetDeclaration.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kUtf8Value = "UTF-8";
constexpr std::string_view kDeclaration = "CA[UTF-8]";

// One change to the text: the bytes [from, to) give way to `with`.
struct Edit {
  std::size_t from;
  std::size_t to;
  std::string_view with;
};

Edit EditAt(const CharsetPlace& place) {
  if (place.value_begin != CharsetPlace::kNone) {
    return {place.value_begin, place.value_end, kUtf8Value};
  }
  return {place.root_properties, place.root_properties, kDeclaration};
}

}  // namespace

// The changes are made in the text's own storage, in no more memory than the
// longer of the text and the result: first how far the text grows, at most,
// up to any change (`lead`); the text is moved that far towards the end, and
// the result written from the start. Up to each change the result has grown
// by at most `lead`, so the writing never reaches bytes still to be read.
void DeclareUtf8Charset(std::string& text, std::span<const CharsetPlace> places) {
  if (places.empty()) return;
  std::ptrdiff_t growth = 0;
  std::ptrdiff_t lead = 0;
  for (const CharsetPlace& place : places) {
    const Edit edit = EditAt(place);
    growth += static_cast<std::ptrdiff_t>(edit.with.size()) -
              static_cast<std::ptrdiff_t>(edit.to - edit.from);
    lead = std::max(lead, growth);
  }

  const std::size_t old_size = text.size();
  const auto shift = static_cast<std::size_t>(lead);
  if (shift > 0) {
    text.resize(old_size + shift);
    std::memmove(text.data() + shift, text.data(), old_size);
  }
  char* data = text.data();
  const char* const moved = data + shift;
  std::size_t written = 0;
  std::size_t copied_to = 0;  // in the moved text: the bytes before it are in the result
  const auto copy_up_to = [&](std::size_t end) {
    std::memmove(data + written, moved + copied_to, end - copied_to);
    written += end - copied_to;
  };
  for (const CharsetPlace& place : places) {
    const Edit edit = EditAt(place);
    copy_up_to(edit.from);
    std::memcpy(data + written, edit.with.data(), edit.with.size());
    written += edit.with.size();
    copied_to = edit.to;
  }
  copy_up_to(old_size);
  text.resize(written);
}
