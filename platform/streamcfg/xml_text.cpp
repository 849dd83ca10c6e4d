/*
 * Writes and reads elements without attributes. One table of escapes serves both directions:
 * writing finds an entry by its character, reading by the reference at the front of the markup.
 * TakeElement returns a view into the caller's text, so that text has to outlive it.
 */
#include "platform/streamcfg/xml_text.h"

#include <algorithm>
#include <charconv>

namespace plenvar::streamconfig::xml_text {
namespace {

struct SEscape {
  char character;
  std::string_view reference;
};

constexpr SEscape kEscapes[] = {
    {'&', "&amp;"}, {'<', "&lt;"},   {'>', "&gt;"},   {'"', "&quot;"}, {'\'', "&apos;"}, {' ', "&#32;"},
    {'\t', "&#9;"}, {'\n', "&#10;"}, {'\v', "&#11;"}, {'\f', "&#12;"}, {'\r', "&#13;"},
};

template <typename Predicate>
const SEscape* FindEscape(Predicate matches) {
  const SEscape* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), matches);
  return escape == std::end(kEscapes) ? nullptr : escape;
}

}  // namespace

std::string Element(const std::string& name, const std::string& markup) {
  return '<' + name + '>' + markup + "</" + name + '>';
}

std::string Leaf(const std::string& name, std::string_view text) {
  std::string markup;
  for (const char character : text) {
    const SEscape* escape = FindEscape([&](const SEscape& entry) { return entry.character == character; });
    // The append copies at once, so a view of the loop variable is enough.
    markup += escape ? escape->reference : std::string_view(&character, 1);
  }
  return Element(name, markup);
}

std::string Leaf(const std::string& name, int number) { return Element(name, std::to_string(number)); }

boost::optional<std::string_view> TakeElement(std::string_view& markup, const std::string& name) {
  const std::string startTag = '<' + name + '>';
  const std::string endTag = "</" + name + '>';
  // The first end tag counts, so an element can't hold another of its own name.
  const std::size_t end = markup.find(endTag);
  if (!markup.starts_with(startTag) || end == std::string_view::npos) return boost::none;

  // With the name A around 25, the start tag has 3 characters and the end tag is found at 5, so
  // this is substr(3, 2).
  const std::string_view inside = markup.substr(startTag.size(), end - startTag.size());
  markup.remove_prefix(end + endTag.size());
  return inside;
}

bool ReadValue(std::string_view markup, std::string& text) {
  text.clear();
  while (!markup.empty()) {
    const SEscape* escape = FindEscape([&](const SEscape& entry) { return markup.starts_with(entry.reference); });
    // An ampersand that starts none of the table's references is refused, even if XML knows the
    // reference.
    if (!escape && (markup.front() == '&' || markup.front() == '<')) return false;
    text += escape ? escape->character : markup.front();
    markup.remove_prefix(escape ? escape->reference.size() : 1);
  }
  return true;
}

bool ReadValue(std::string_view markup, int& number) {
  const char* end = markup.data() + markup.size();
  const std::from_chars_result result = std::from_chars(markup.data(), end, number);
  // 25fps parses as 25 but stops before the end, so it is refused; empty or overflowing text sets
  // `ec`.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace plenvar::streamconfig::xml_text
