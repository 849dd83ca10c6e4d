#include "framework/services/property_ids.h"

#include <array>
#include <istream>
#include <ostream>
#include <string>

namespace plenvar::brisq_handler_base {
namespace {

// Several times the number of names, so that a name is nearly always in its first slot.
constexpr unsigned kSlotCount = 1021;

constexpr unsigned FirstSlot(std::string_view text) {
  unsigned hash = 0;
  for (const char c : text) {
    hash = hash * 31 + static_cast<unsigned char>(c);
  }
  return hash % kSlotCount;
}

constexpr unsigned NextSlot(unsigned slot) { return (slot + 1) % kSlotCount; }

constexpr short kFree = -1;

constexpr std::size_t kShortestName = 6;
constexpr std::size_t kLongestName = 26;

static_assert([] {
  for (const PropertyTableEntry& entry : kPropertyTable) {
    const std::size_t length = std::string_view(entry.name).size();
    if (length < kShortestName || length > kLongestName) return false;
  }
  return true;
}());

// The identifier in each slot.
constexpr auto kSlots = [] {
  std::array<short, kSlotCount> slots{};
  slots.fill(kFree);
  for (const PropertyTableEntry& entry : kPropertyTable) {
    unsigned slot = FirstSlot(entry.name);
    while (slots[slot] != kFree) {
      slot = NextSlot(slot);
    }
    slots[slot] = static_cast<short>(entry.id);
  }
  return slots;
}();

}  // namespace

unsigned CEpPropertyHash::hash_properties(const char* text, std::size_t length) { return FirstSlot({text, length}); }

const PropertyTableEntry* CEpPropertyHash::lookup_propertyid(const char* text, std::size_t length) {
  // Outside the lengths of the names, so a long text from the host is refused before it is hashed.
  if (length < kShortestName || length > kLongestName) return nullptr;
  for (unsigned slot = hash_properties(text, length); kSlots[slot] != kFree; slot = NextSlot(slot)) {
    const PropertyTableEntry& entry = kPropertyTable[kSlots[slot]];
    if (entry.name == std::string_view(text, length)) return &entry;
  }
  return nullptr;
}

const PropertyTableEntry* lookUpPropertyId(std::string_view name) {
  return CEpPropertyHash::lookup_propertyid(name.data(), name.size());
}

std::ostream& operator<<(std::ostream& out, EP_PROPERTY_ID id) {
  if (static_cast<std::size_t>(id) < std::size(kPropertyTable)) return out << kPropertyTable[id].name;
  out.setstate(std::ios::failbit);
  return out;
}

std::istream& operator>>(std::istream& in, EP_PROPERTY_ID& id) {
  std::string word;
  in >> word;
  if (const PropertyTableEntry* entry = lookUpPropertyId(word)) {
    id = entry->id;
  } else {
    in.setstate(std::ios::failbit);
  }
  return in;
}

}  // namespace plenvar::brisq_handler_base
