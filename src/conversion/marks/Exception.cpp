#include "conversion/marks/Exception.h"

Exception::Exception(std::string_view message_template, std::string_view name) {
  const std::size_t at = message_template.find("%s");
  if (at == std::string_view::npos) {
    message_ = std::string(message_template);
    return;
  }
  message_.reserve(message_template.size() + name.size());
  message_.append(message_template.substr(0, at));
  message_.append(name);
  message_.append(message_template.substr(at + 2));
  name_offset_ = at;
  name_length_ = name.size();
}

ERangeError::ERangeError() : Exception(std::string(kMessage)) {}
