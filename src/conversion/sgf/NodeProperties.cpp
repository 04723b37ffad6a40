#include "conversion/sgf/NodeProperties.h"

#include "conversion/sgf/SgfScanner.h"

NodeProperties::NodeProperties(std::string_view text, std::size_t begin, const LeadByteSet& lead)
    : text_(text), lead_(lead), at_(begin) {
  if (at_ < text_.size() && text_[at_] == ';') ++at_;
}

bool NodeProperties::NextProperty() {
  // Values the caller did not ask for are passed over.
  std::string_view skipped;
  while (in_values_ && NextValue(skipped)) {
  }
  at_ = sgf_scan::SkipBlanks(text_, at_);
  if (at_ >= text_.size() || !sgf_scan::IsLetter(text_[at_])) return false;
  const std::size_t id_end = sgf_scan::IdentifierEnd(text_, at_);
  id_ = text_.substr(at_, id_end - at_);
  at_ = sgf_scan::SkipBlanks(text_, id_end);
  // The record was read up to here, so a "[" follows; a record that stopped
  // being readable inside this node ends it here.
  in_values_ = at_ < text_.size() && text_[at_] == '[';
  return in_values_;
}

bool NodeProperties::NextValue(std::string_view& value) {
  if (!in_values_) return false;
  unsigned marks = 0;
  const std::size_t close = sgf_scan::ValueEnd(text_, at_ + 1, lead_, marks);
  if (close == sgf_scan::kNone) {
    in_values_ = false;
    at_ = text_.size();
    return false;
  }
  value = text_.substr(at_ + 1, close - at_ - 1);
  at_ = sgf_scan::SkipBlanks(text_, close + 1);
  in_values_ = at_ < text_.size() && text_[at_] == '[';
  return true;
}
