// Stands in for libFuzzer: runs a target once on each file below the folders that are given.

#include <filesystem>
#include <iostream>

#include "tests/fuzz/fuzzing.h"
#include "tests/support/files.h"

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(argv[i])) {
      if (!file.is_regular_file()) continue;
      std::cout << file.path().string() << std::endl;
      const std::string input = plenvar::test::ReadFile(file.path());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      ++inputs;
    }
  }
  plenvar::fuzz::Require(inputs > 0, "there are inputs to replay");
}
