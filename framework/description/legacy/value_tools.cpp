#include "framework/description/legacy/value_tools.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>

#include <execinfo.h>

#include "framework/services/text.h"

namespace plenvar::brisq_capability {
namespace {

// The width of a range times an arbitrary percentage can exceed 64 bits.
using Wide = __int128;

constexpr Wide kLowest = 1;
constexpr Wide kHighest = 100;
// The reverse forms round up from this remainder on, whatever they divide by.
constexpr Wide kRoundUpFrom = 50;

int Saturate(Wide value) { return static_cast<int>(std::clamp<Wide>(value, INT_MIN, INT_MAX)); }

Wide DivideAndRound(Wide dividend, Wide divisor) {
  return dividend / divisor + (dividend % divisor >= kRoundUpFrom ? 1 : 0);
}

// How many values lie in a range, both ends included.
Wide CountOf(int min, int max) { return Wide{max} - min + 1; }

std::string OnTexts(int (*scale)(int, int, int), const std::string& value, const std::string& min,
                    const std::string& max) {
  return CTools::toString(scale(CTools::toInt(value), CTools::toInt(min), CTools::toInt(max)));
}

struct SStandardSize {
  const char* name;
  const char* pal;
  const char* ntsc;
};

constexpr SStandardSize kStandardSizes[] = {
    {"QCIF", "176x144", "176x120"},
    {"CIF", "352x288", "352x240"},
    {"4CIF", "704x576", "704x480"},
};

template <typename Number>
Number ReadNumber(const std::string& text, Number fallback, const char* typeName) {
  try {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    Number number{};
    return in >> number ? number : fallback;
  } catch (const std::exception&) {
    throw "Can not convert this string to " + std::string(typeName) + '.';  // callers catch a std::string
  }
}

}  // namespace

int CTools::toPercentage(int value, int min, int max) {
  if (min == max) return kHighest;
  return Saturate((Wide{value} - min) * (kHighest - kLowest) / (Wide{max} - min) + kLowest);
}

int CTools::fromPercentage(int percent, int min, int max) {
  return Saturate(max - (Wide{max} - min) * (kHighest - percent) / (kHighest - kLowest));
}

int CTools::toReversePercentage(int value, int min, int max) {
  if (CountOf(min, max) == 0) return kHighest;
  return Saturate(DivideAndRound(CountOf(value, max) * kHighest, CountOf(min, max)));
}

int CTools::fromReversePercentage(int percent, int min, int max) {
  return Saturate(Wide{max} + 1 - DivideAndRound(percent * CountOf(min, max), kHighest));
}

std::string CTools::toPercentage(const std::string& value, const std::string& min, const std::string& max) {
  return OnTexts(toPercentage, value, min, max);
}

std::string CTools::fromPercentage(const std::string& percent, const std::string& min, const std::string& max) {
  return OnTexts(fromPercentage, percent, min, max);
}

std::string CTools::toReversePercentage(const std::string& value, const std::string& min, const std::string& max) {
  return OnTexts(toReversePercentage, value, min, max);
}

std::string CTools::fromReversePercentage(const std::string& percent, const std::string& min, const std::string& max) {
  return OnTexts(fromReversePercentage, percent, min, max);
}

std::string CTools::resolutionToStd(const std::string& resolution) {
  for (const SStandardSize& size : kStandardSizes) {
    if (resolution == size.pal || resolution == size.ntsc) return size.name;
  }
  return resolution;
}

std::string CTools::resolutionFromStd(bool pal, const std::string& name) {
  for (const SStandardSize& size : kStandardSizes) {
    if (name == size.name) return pal ? size.pal : size.ntsc;
  }
  return name;
}

float CTools::toFloat(const std::string& text) { return ReadNumber(text, 0.0F, "float"); }

int CTools::toInt(const std::string& text) { return ReadNumber(text, -1, "int"); }

std::vector<int> CTools::toVectorInt(const std::vector<std::string>& texts) {
  std::vector<int> numbers(texts.size());
  std::transform(texts.begin(), texts.end(), numbers.begin(), toInt);
  return numbers;
}

std::string CTools::toString(float value) { return brisq_utility::ToText(value); }

std::string CTools::toString(int value) { return std::to_string(value); }

unsigned CTools::replaceString(std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return 0;
  unsigned count = 0;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size())) {
    text.replace(at, find.size(), replacement);
    ++count;
  }
  return count;
}

void CTools::extractLines(const std::string& text, std::vector<std::string>& lines) {
  for (std::size_t begin = 0, end = 0; (end = text.find_first_of("\r\n", begin)) != std::string::npos;
       begin = end + 1) {
    lines.push_back(text.substr(begin, end - begin));
  }
}

void CTools::extractLines(const std::string& text, char delimiter, std::map<std::string, std::string>& values) {
  std::vector<std::string> lines;
  extractLines(text, lines);
  for (const std::string& line : lines) {
    std::vector<std::string> items;
    splitString(items, line, delimiter);
    if (items.size() == 2) {
      values[items[0]] = items[1];
    } else {
      std::printf("\nERROR LINE: %s", line.c_str());
    }
  }
}

void CTools::splitString(std::vector<std::string>& items, const std::string& text, char delimiter) {
  for (std::string& item : brisq_utility::Split(text, delimiter)) {
    if (!item.empty()) items.push_back(std::move(item));
  }
}

void CTools::getStack(std::vector<std::string>& frames, int depth) {
  if (depth <= 0) return;
  const std::unique_ptr<void*[]> addresses(new (std::nothrow) void*[depth]);
  if (!addresses) return;
  const int count = backtrace(addresses.get(), depth);
  const std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(addresses.get(), count), std::free);
  if (symbols) frames.insert(frames.end(), symbols.get(), symbols.get() + count);
}

}  // namespace plenvar::brisq_capability
