#pragma once

// The little XML that this library's documents are made of: elements without attributes. The documents are read as one
// word, so white space in a value is written as a character reference.

#include <string>
#include <string_view>

#include <boost/optional.hpp>

namespace plenvar::streamconfig::xml_text {

// An element around markup.
std::string Element(const std::string& name, const std::string& markup);

// An element that holds a value; nothing for an unset one.
std::string Leaf(const std::string& name, std::string_view text);
std::string Leaf(const std::string& name, int number);
template <typename T>
std::string Leaf(const std::string& name, const boost::optional<T>& value) {
  return value ? Leaf(name, *value) : "";
}

// When `markup` starts with that element, takes it off and gives the markup inside.
boost::optional<std::string_view> TakeElement(std::string_view& markup, const std::string& name);

// The value that a leaf's markup stands for. False when it is none.
bool ReadValue(std::string_view markup, std::string& text);
bool ReadValue(std::string_view markup, int& number);

}  // namespace plenvar::streamconfig::xml_text
