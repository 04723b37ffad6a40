// The properties of one node of an SgfRecord, read again from the text where
// the node begins, with the lead bytes of its game: the record keeps no
// property of its own, so a node of any size costs the tree sixteen bytes.
//
//   NodeProperties node(text, begin, lead);
//   while (node.NextProperty()) {
//     use(node.Id());
//     std::string_view value;
//     while (node.NextValue(value)) use(value);
//   }
#pragma once

#include <cstddef>
#include <string_view>

#include "conversion/charsets/RecordCharset.h"

class NodeProperties {
 public:
  NodeProperties(std::string_view text, std::size_t begin, const LeadByteSet& lead);

  // On to the next property; false at the node's end.
  bool NextProperty();
  std::string_view Id() const { return id_; }
  // The next value of the property; false after its last.
  bool NextValue(std::string_view& value);

 private:
  std::string_view text_;
  const LeadByteSet& lead_;
  std::size_t at_;
  std::string_view id_;
  bool in_values_ = false;
};
