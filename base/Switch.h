#pragma once

#include <string_view>

// How the player's files read a setting that is on or off: true, yes, on or 1 for on;
// false, no, off or 0 for off; in any case, nothing around it. Header-only, as WholeNumber.
namespace Switch {

// Whether TEXT is a switch word; if so, VALUE is set to it.
inline bool read(std::string_view text, bool& value) {
  const auto same = [text](std::string_view word) {
    if (text.size() != word.size()) {
      return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char c =
          text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
      if (c != word[i]) {
        return false;
      }
    }
    return true;
  };
  for (const std::string_view on : {"true", "yes", "on", "1"}) {
    if (same(on)) {
      return value = true, true;
    }
  }
  for (const std::string_view off : {"false", "no", "off", "0"}) {
    if (same(off)) {
      return value = false, true;
    }
  }
  return false;
}

}  // namespace Switch
