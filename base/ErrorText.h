#pragma once

#include <cstdio>
#include <string>

// The programs' error lines stay one readable line whatever the player typed or a file
// held: a newline would split the line, an escape sequence would colour the terminal, and a
// 100 KB argument would bury the message. Header-only, because the script reader is also
// built alone, into its fuzz target.
namespace ErrorText {

// The most characters of a word shown; a longer one keeps its start and its end (where a
// path has its file name).
constexpr std::size_t kShown = 48;

// A byte as the word shows it: printable ASCII as it is (with " and \ escaped), anything
// else as \xNN.
inline void appendByte(std::string& out, unsigned char c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x7f) {
    out += static_cast<char>(c);
  } else {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
  }
}

// TEXT with each byte as appendByte shows it, neither quoted nor shortened: for text from
// outside that a line names as it is (a pad's name), which oneLine() then keeps short.
inline std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    appendByte(out, static_cast<unsigned char>(c));
  }
  return out;
}

// WORD in double quotes, its bytes shown as appendByte does, and at most kShown of them:
// a longer word loses its middle to "...".
inline std::string quoted(const std::string& word) {
  constexpr std::size_t kHalf = kShown / 2;
  std::string out = "\"";
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word.size() > kShown && i == kHalf) {
      out += "...";
      i = word.size() - kHalf;
    }
    appendByte(out, static_cast<unsigned char>(word[i]));
  }
  return out + "\"";
}

// The longest line said, its newline aside; a longer one loses its middle.
constexpr std::size_t kLongestLine = 512;

// TEXT as one line, with its newline: control characters in it (from text that was not
// quoted) are escaped, so that it stays one line and colours no terminal, and a line too
// long for a reader (a huge path or value in it, say) loses its middle.
inline std::string oneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      appendByte(out, u);
    } else {
      out += c;
    }
  }
  if (out.size() > kLongestLine) {
    constexpr std::size_t kEnd = kLongestLine / 4;
    out = out.substr(0, kLongestLine - kEnd - 3) + "..." + out.substr(out.size() - kEnd);
  }
  return out + "\n";
}

// PROGRAM's error line about WHAT, as oneLine() has it.
inline std::string line(const std::string& program, const std::string& what) {
  return oneLine(program + ": " + what);
}

}  // namespace ErrorText
