#pragma once

// The plain value types of the host interface.

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/optional.hpp>

namespace plenvar::device_handler::inline v1_0 {

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}
  CString(std::string text) : m_text(std::move(text)) {}

  const std::string& str() const { return m_text; }
  const char* c_str() const { return m_text.c_str(); }
  bool empty() const { return m_text.empty(); }

  friend bool operator==(const CString&, const CString&) = default;
  friend std::strong_ordering operator<=>(const CString&, const CString&) = default;  // NOLINT(modernize-use-nullptr)
  friend std::ostream& operator<<(std::ostream& out, const CString& text) { return out << text.m_text; }

 private:
  std::string m_text;
};

template <typename T>
using CVector = std::vector<T>;

template <typename T>
using COptional = boost::optional<T>;

using CTime = std::chrono::system_clock::time_point;
using CTimeDiff = std::chrono::nanoseconds;

// An identifier of at most `Capacity` characters; a longer text is cut. `Kind` keeps different identifiers apart.
template <typename Kind, std::size_t Capacity>
class CIdString {
 public:
  CIdString() = default;
  explicit CIdString(std::string_view text) : m_text(text.substr(0, Capacity)) {}

  const std::string& str() const { return m_text; }

  friend bool operator==(const CIdString&, const CIdString&) = default;

 private:
  std::string m_text;
};

class CFamily;
class CSerial;
using CFamilyId = CIdString<CFamily, 16>;
using CSerialId = CIdString<CSerial, 32>;

}  // namespace plenvar::device_handler::v1_0
