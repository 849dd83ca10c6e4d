#pragma once

#include <map>
#include <string>
#include <vector>

namespace plenvar::brisq_capability {

// Conversions of values and texts, for the library's users. They keep no state, and ignore the host's locale.
class CTools {
 public:
  CTools() = delete;

  // Between a camera's range and the host's scale of 1 to 100; in the reverse forms `min` is 100. A value outside the
  // range gives one outside the scale, and a result that no int can hold gives the nearest that one can. Where a range
  // has no width to divide by, every value is 100.
  static int toPercentage(int value, int min, int max);
  static int fromPercentage(int percent, int min, int max);
  static int toReversePercentage(int value, int min, int max);
  static int fromReversePercentage(int percent, int min, int max);

  // The same through `toInt` and `toString`.
  static std::string toPercentage(const std::string& value, const std::string& min, const std::string& max);
  static std::string fromPercentage(const std::string& percent, const std::string& min, const std::string& max);
  static std::string toReversePercentage(const std::string& value, const std::string& min, const std::string& max);
  static std::string fromReversePercentage(const std::string& percent, const std::string& min, const std::string& max);

  // Between sizes such as "352x288" and the names "QCIF", "CIF" and "4CIF". Any other text comes back as it is.
  static std::string resolutionToStd(const std::string& resolution);
  static std::string resolutionFromStd(bool pal, const std::string& name);

  // The number that a text starts with. Without one, or with one that doesn't fit, a float is 0 and an int is -1.
  static float toFloat(const std::string& text);
  static int toInt(const std::string& text);
  static std::vector<int> toVectorInt(const std::vector<std::string>& texts);
  static std::string toString(float value);
  static std::string toString(int value);

  // Returns how many it replaced. A replacement is not searched again.
  static unsigned replaceString(std::string& text, const std::string& find, const std::string& replacement);

  // Appends each line that a "\n" or a "\r" ends: what follows the last is dropped, and "\r\n" adds an empty line.
  static void extractLines(const std::string& text, std::vector<std::string>& lines);
  // Takes those lines as a key, the delimiter and a value. Any other line is reported on standard output.
  static void extractLines(const std::string& text, char delimiter, std::map<std::string, std::string>& values);

  // Appends the items that aren't empty.
  static void splitString(std::vector<std::string>& items, const std::string& text, char delimiter);

  // Appends a line for each of the innermost `depth` frames of the calling thread.
  static void getStack(std::vector<std::string>& frames, int depth);
};

}  // namespace plenvar::brisq_capability
