// Changing bytes at random nearly always breaks a document, which then gets no further than libxml2. So most mutations
// leave the markup alone, and change a value or the set of lines.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr const char* kEdgeValues[] = {"",     "0",   "-1", "2147483647", "-2147483648", "4294967296",
                                       "1e38", "nan", ",",  "=",          "%s%n",        "&amp;"};
constexpr std::size_t kMostGrowth = 32;

enum Mutation { kBytes, kValueBytes, kEdgeValue, kDropLine, kCopyLine, kMutationCount };

struct SSpan {
  std::size_t start;
  std::size_t length;
};

// The stretches that follow one of `openers` and reach up to the next of `closers`, unless that is `excluded`.
std::vector<SSpan> Spans(const std::string& text, const char* openers, const char* closers, char excluded) {
  std::vector<SSpan> spans;
  for (std::size_t at = text.find_first_of(openers); at != std::string::npos;
       at = text.find_first_of(openers, at + 1)) {
    const std::size_t end = text.find_first_of(closers, at + 1);
    if (end != std::string::npos && text[end] != excluded) spans.push_back({at + 1, end - at - 1});
  }
  return spans;
}

// Texts of elements and attributes, and the items of those that are lists.
std::vector<SSpan> Values(const std::string& text) {
  std::vector<SSpan> values = Spans(text, ">\",=", "<>\",=\n", '\n');
  std::erase_if(values, [&](const SSpan& value) {
    const char before = text[value.start - 1];
    const char after = text[value.start + value.length];
    return after == '>' || (before == '=' && value.length == 0) || (before == '"' && text[value.start] == ' ');
  });
  return values;
}

std::string MutateBytes(std::string text) {
  const std::size_t size = text.size();
  text.resize(size + kMostGrowth);
  text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), size, text.size()));
  return text;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
  std::minstd_rand random(seed);
  const auto pick = [&](const auto& items) { return items[random() % std::size(items)]; };

  std::string text(data, data + size);
  const auto mutation = random() % kMutationCount;
  const std::vector<SSpan> spans = mutation >= kDropLine ? Spans(text, "\n", "\n", '\0') : Values(text);
  if (mutation == kBytes || spans.empty()) return LLVMFuzzerMutate(data, size, maxSize);

  const auto [start, length] = pick(spans);
  if (mutation == kValueBytes) text.replace(start, length, MutateBytes(text.substr(start, length)));
  if (mutation == kEdgeValue) text.replace(start, length, pick(kEdgeValues));
  if (mutation == kDropLine) text.erase(start, length + 1);
  if (mutation == kCopyLine) text.insert(pick(spans).start, text.substr(start, length + 1));
  return text.copy(reinterpret_cast<char*>(data), maxSize);
}
