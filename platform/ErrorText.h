#pragma once

#include <cstdio>
#include <string>

// The programs' error lines stay one readable line whatever the player typed or a file
// held: a newline would split the line, an escape sequence would colour the terminal, and a
// 100 KB argument would bury the message. Header-only, because the script reader is also
// built alone, into its fuzz target.
namespace ErrorText {

// The most characters shown of a word, escapes counted; a longer one keeps its start and
// its end (where a path has its file name), each of half as many.
constexpr std::size_t kShown = 64;

// A byte as a word shows it: printable ASCII as it is (with " and \ escaped), anything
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

// WORD in double quotes, its bytes shown as appendByte does, in at most kShown characters:
// a longer word loses its middle to "...".
inline std::string quoted(const std::string& word) {
  std::string whole;
  for (const char c : word) {
    appendByte(whole, static_cast<unsigned char>(c));
    if (whole.size() > 4 * kShown) {
      break;  // long enough to be cut: the rest is not needed
    }
  }
  if (whole.size() <= kShown) {
    return "\"" + whole + "\"";
  }
  // The start and the end, each cut only between the escapes of whole bytes.
  constexpr std::size_t kHalf = kShown / 2;
  std::string start;
  for (std::size_t i = 0; i < word.size(); ++i) {
    std::string piece;
    appendByte(piece, static_cast<unsigned char>(word[i]));
    if (start.size() + piece.size() > kHalf) {
      break;
    }
    start += piece;
  }
  std::string end;
  for (std::size_t i = word.size(); i-- > 0;) {
    std::string piece;
    appendByte(piece, static_cast<unsigned char>(word[i]));
    if (end.size() + piece.size() > kHalf) {
      break;
    }
    end.insert(0, piece);
  }
  return "\"" + start + "..." + end + "\"";
}

// The longest line said, its newline aside; a longer one loses its middle.
constexpr std::size_t kLongestLine = 512;

// PROGRAM's error line about WHAT, with its newline: control characters in WHAT (from text
// that was not quoted) are escaped too, so that it stays one line, and a line too long
// for a reader (a huge path in it, say) loses its middle.
inline std::string line(const std::string& program, const std::string& what) {
  std::string out = program + ": ";
  for (const char c : what) {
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

}  // namespace ErrorText
