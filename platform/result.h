// The outcome of a step that can fail for a reason its user is told: the value it gives, or why
// it failed. The reason is a line of text, or what the caller needs besides (a script's error
// names its line too). Every such step of the program reports so, whatever its layer.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// Why a step failed, as a Result is made from it: return Failure("...").
template <class Error>
struct Failure {
  explicit Failure(Error why) : error(std::move(why)) {}
  Error error;
};
Failure(const char*)->Failure<std::string>;
template <class Error>
Failure(Error) -> Failure<Error>;

// The value of a step that gives nothing but that it went well.
struct Done {};

template <class Value, class Error = std::string>
class [[nodiscard]] Result {
 public:
  Result(Value value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  template <class Given>
  requires std::is_constructible_v<Error, Given> Result(Failure<Given> failure)
      : outcome_(std::in_place_index<1>, Error(std::move(failure.error))) {}

  // True when the step went well.
  bool Ok() const { return outcome_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // The value, when the step went well.
  Value& operator*() & { return std::get<0>(outcome_); }
  const Value& operator*() const& { return std::get<0>(outcome_); }
  Value&& operator*() && { return std::get<0>(std::move(outcome_)); }
  Value* operator->() { return &std::get<0>(outcome_); }
  const Value* operator->() const { return &std::get<0>(outcome_); }

  // Why it failed, when it did.
  const Error& Why() const { return std::get<1>(outcome_); }

 private:
  std::variant<Value, Error> outcome_;
};
