#pragma once

// The words of a command line.

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace plenvar::dhctl {

using Words = std::vector<std::string>;

// The user has asked for something that dhctl doesn't understand.
class CUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a line as a shell would, with quotes, backslashes and comments, but expands nothing.
Words SplitWords(const std::string& line);

// Throws CUsageError for a word that isn't a whole number.
int ToNumber(const std::string& word);
// The same for a number of seconds, which can't be negative.
std::chrono::seconds ToDuration(const std::string& word);

}  // namespace plenvar::dhctl
