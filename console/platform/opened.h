// What an open gives: the opened file, or the DOS error number (DosError)
// that kept it closed. It reads like std::optional, so a caller that only
// asks whether the file opened tests it and uses it; a caller that reports
// why asks Error().
#pragma once

#include <optional>
#include <utility>

template <class T>
class Opened {
 public:
  Opened(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  static Opened Failed(int error) { return Opened(error); }

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return value_.has_value(); }
  // The DOS error of a failed open; 0 when the file is open.
  int Error() const { return error_; }

  // Only after the test, as with std::optional.
  T& operator*() & { return *value_; }              // NOLINT(bugprone-unchecked-optional-access)
  const T& operator*() const& { return *value_; }   // NOLINT(bugprone-unchecked-optional-access)
  T* operator->() { return &*value_; }              // NOLINT(bugprone-unchecked-optional-access)
  const T* operator->() const { return &*value_; }  // NOLINT(bugprone-unchecked-optional-access)

  // The file alone, for a member or variable that may hold none.
  operator std::optional<T>() && {  // NOLINT(google-explicit-constructor)
    return std::move(value_);
  }

 private:
  explicit Opened(int error) : error_(error) {}
  std::optional<T> value_;
  int error_ = 0;
};
