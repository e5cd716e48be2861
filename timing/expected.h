#pragma once
// "A value, or the reason it could not be made": the one shape every layer above the
// conversion core uses for an outcome that can fail (the command line's reading,
// decoding, encoding and writing; the lyric-file readers). It is the part of C++23's
// std::expected this project needs, with the same names, so that moving to the standard
// type later changes only this header.

#include <utility>
#include <variant>

namespace mirelune {

// The reason half of an Expected, as std::unexpected.
template <typename E>
struct Unexpected {
  E error;
};
template <typename E>
Unexpected(E) -> Unexpected<E>;

// A T, or the reason E why there is none.
template <typename T, typename E>
class [[nodiscard]] Expected {
 public:
  // Both convert implicitly, so a function returns either its value or Unexpected{reason}.
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  template <typename G>
  Expected(Unexpected<G> reason) : state_(std::in_place_index<1>, E(std::move(reason.error))) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

}  // namespace mirelune
