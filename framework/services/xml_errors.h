#pragma once

#include <exception>
#include <string>
#include <utility>

namespace plenvar::xml_parser {

// What the three errors share. `Raise` and `Clone` keep the error's own class.
template <typename Error>
class basic_error : public std::exception {
 public:
  explicit basic_error(std::string message) : m_message(std::move(message)) {}

  const char* what() const noexcept override { return m_message.c_str(); }
  [[noreturn]] virtual void Raise() const { throw Error(m_message); }
  // The caller owns the copy.
  virtual std::exception* Clone() const { return new Error(m_message); }

 private:
  std::string m_message;
};

// libxml2 could not create or link an object.
class parser_error : public basic_error<parser_error> {
 public:
  using basic_error::basic_error;
};

// A document can't be read, or has no root.
class xmlfmt_error : public basic_error<xmlfmt_error> {
 public:
  using basic_error::basic_error;
};

// The caller's mistake: a second root, or an invalid XPath.
class application_error : public basic_error<application_error> {
 public:
  using basic_error::basic_error;
};

}  // namespace plenvar::xml_parser
