// The one exception type of the text, number and date helpers. It keeps the offending input so that a
// caller's message can name it ("a bad date names the text").
#pragma once
#include <stdexcept>
#include <string>

namespace txt {

enum class ErrorKind {
  TypeMismatch,     // text that should be a number is not one
  Overflow,         // a value does not fit the target type or range (also non-finite doubles)
  BadDate,          // text that should be a date is not one, or a date outside the supported range
  BadPattern,       // a format pattern or date-unit name this layer does not understand
  DivisionByZero,
  InvalidArgument,  // a position, count or digit count out of its allowed range
};

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, std::string message, std::string input = {});
  ErrorKind kind() const { return kind_; }
  // The text or value the operation was given, as text.
  const std::string& input() const { return input_; }

 private:
  ErrorKind kind_;
  std::string input_;
};

}  // namespace txt
