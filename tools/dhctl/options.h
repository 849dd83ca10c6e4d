#pragma once

#include <string>

#include <boost/optional.hpp>

#include "tools/dhctl/words.h"

namespace plenvar::dhctl {

struct SOptions {
  // What is unset is left to the handler's defaults.
  boost::optional<std::string> user;
  boost::optional<std::string> port;
  boost::optional<std::string> secure;

  std::string database = ":memory:";
  std::string dataDirectory;
  std::string plugin;
  bool verbose = false;
  bool help = false;

  std::string address;
  Words command;  // empty to read commands from standard input
};

// Throws CUsageError.
SOptions ReadOptions(const Words& arguments);

extern const char kOptionsHelp[];

}  // namespace plenvar::dhctl
