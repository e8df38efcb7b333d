// A value or an error message: what every fallible host operation returns, so
// that failures cross the IPC boundary as data and never as exceptions.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace wendra {

struct Error {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

// Success without a value.
struct Unit {};
inline bool operator==(Unit, Unit) { return true; }

inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace wendra
