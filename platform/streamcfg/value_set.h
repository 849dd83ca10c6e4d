#pragma once

// The numbers that one stream setting accepts, as a list or as a range, and the one to use by default. A plain value.

#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>

namespace plenvar::streamconfig {

class CValueSet {
 public:
  CValueSet() = default;
  // The default is the first value; 0 when there is none.
  CValueSet(std::string name, std::vector<int> values)
      : m_name(std::move(name)), m_default(values.empty() ? 0 : values.front()), m_values(std::move(values)) {}
  // The default is the minimum.
  CValueSet(std::string name, int minimum, int maximum, int step = 1)
      : m_name(std::move(name)), m_minimum(minimum), m_maximum(maximum), m_step(step), m_default(minimum) {}

  const std::string& getName() const { return m_name; }
  const boost::optional<int>& getMinimum() const { return m_minimum; }
  const boost::optional<int>& getMaximum() const { return m_maximum; }
  const boost::optional<int>& getStep() const { return m_step; }
  const boost::optional<std::vector<int>>& getValues() const { return m_values; }

  int getDefault() const { return m_default; }
  void setDefault(int value) { m_default = value; }

  friend bool operator==(const CValueSet&, const CValueSet&) = default;

 private:
  std::string m_name;
  boost::optional<int> m_minimum;
  boost::optional<int> m_maximum;
  boost::optional<int> m_step;
  int m_default = 0;
  boost::optional<std::vector<int>> m_values;
};

}  // namespace plenvar::streamconfig
