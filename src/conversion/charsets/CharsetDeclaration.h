// The CA (charset) property of SGF, declared in each game's root node, so that
// a reader that does not guess takes a text written as UTF-8 for what it is.
#pragma once

#include <string>
#include <string_view>

// Puts CA[UTF-8] into the root node of every game tree of `text`, where it
// stands (the text moves only as far as each change asks): the value of a
// CA property already there is replaced by "UTF-8"; otherwise CA[UTF-8] goes
// right after the root node's ";", or right after the "(" when the game's
// properties stand there with no ";" before them. A game tree is a "(" outside
// every other tree and every property value, followed (blanks and line breaks
// aside) by ";" or by a property: letters and "[". A "(" elsewhere at the top
// level (in notes between games) is left alone, and so is every other byte.
//
// The text must be one in which "[", "]", "(", ")", ";" and "\" are never
// part of another character, as in UTF-8: property values are skipped by
// their closing "]", with "\" escaping the byte after it.
void DeclareUtf8Charset(std::string& text);
