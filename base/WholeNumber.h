#pragma once

#include <cstdint>
#include <string_view>

// How both programs read a number the player wrote (a script's count, --scale, --shot's
// pass, a benchmark's option): decimal digits alone, no sign, no space, no point; leading
// zeros are allowed. Any number of digits reads without overflow. Header-only, because the
// script reader is also built alone, into its fuzz target.
namespace WholeNumber {

struct Reading {
  bool isNumber = false;    // the text is digits, at least one
  std::uint64_t value = 0;  // a value above `most` reads as most + 1
};

// The largest MOST taken: ten times it and a digit still fit in 64 bits.
constexpr std::uint64_t kMost = 1000000000000000000;

// TEXT as a whole number, up to MOST (at most kMost).
inline Reading read(std::string_view text, std::uint64_t most) {
  Reading reading;
  reading.isNumber = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return {};
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    const std::uint64_t next = reading.value * 10 + digit;
    reading.value = next > most ? most + 1 : next;
  }
  return reading;
}

// Whether TEXT is a whole number from LEAST to MOST; if so, VALUE is set to it.
template <typename Number>
bool readInRange(std::string_view text, std::uint64_t least, std::uint64_t most, Number& value) {
  const Reading reading = read(text, most);
  if (!reading.isNumber || reading.value < least || reading.value > most) {
    return false;
  }
  value = static_cast<Number>(reading.value);
  return true;
}

}  // namespace WholeNumber
