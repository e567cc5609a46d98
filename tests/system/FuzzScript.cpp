// libFuzzer target for the replay tool's script reader, Script::parse. Besides crashes and
// sanitizer reports it stops on any input for which the reader breaks what its callers rely
// on: a refusal names the first bad line, in one printable line of bounded length; an
// accepted script holds one line per instruction, with the count its digits spell (from 1
// to the limit) and the keys it names, and reads back the same when written out again; a
// second parse on the same object forgets the first.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "session/Script.h"

namespace {

void expect(bool holds, const char* what, const std::string& input) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s (input of %zu bytes)\n", what, input.size());
    std::abort();
  }
}

const std::pair<const char*, sf::Keyboard::Key> kKeys[] = {
    {"Return", sf::Keyboard::Return}, {"Escape", sf::Keyboard::Escape},
    {"A", sf::Keyboard::A},           {"S", sf::Keyboard::S},
    {"Left", sf::Keyboard::Left},     {"Right", sf::Keyboard::Right},
    {"Down", sf::Keyboard::Down},
};

std::string written(const Script& script) {
  std::string text;
  for (const ScriptLine& line : script.lines) {
    text += std::to_string(line.count);
    for (const auto& [name, key] : kKeys) {
      if (line.keys.isDown(key)) {
        text += ' ';
        text += name;
      }
    }
    text += '\n';
  }
  return text;
}

// The text of the first `count` lines.
std::string firstLines(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < count; ++n) {
    end = text.find('\n', end);
    if (end == std::string::npos) {
      return text;
    }
    ++end;
  }
  return text.substr(0, end);
}

// The words of each line that holds an instruction, read straight from the format: a UTF-8
// byte-order mark at the very start is no part of the text, lines end at LF (a CR before it
// belongs to the end), words part at spaces and tabs, and a line without words or whose
// first word starts with # holds none.
std::vector<std::vector<std::string>> instructions(const std::string& text) {
  std::vector<std::vector<std::string>> result;
  std::size_t start = text.rfind("\xef\xbb\xbf", 0) == 0 ? 3 : 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::vector<std::string> words;
    std::string word;
    for (char c : line + ' ') {
      if (c == ' ' || c == '\t') {
        if (!word.empty()) {
          words.push_back(word);
        }
        word.clear();
      } else {
        word += c;
      }
    }
    if (!words.empty() && words[0][0] != '#') {
      result.push_back(words);
    }
  }
  return result;
}

void checkAccepted(const Script& script, const std::string& input) {
  expect(script.error.empty(), "an accepted script carries an error", input);
  // Each instruction became one line, with the count its digits spell and the keys it names.
  const auto words = instructions(input);
  expect(words.size() == script.lines.size(), "lines lost or made up", input);
  for (std::size_t i = 0; i < words.size() && i < script.lines.size(); ++i) {
    const std::string& count = words[i][0];
    const std::size_t digits = count.find_first_not_of('0');
    expect(digits != std::string::npos &&
               count.substr(digits) == std::to_string(script.lines[i].count),
           "a count other than its digits spell", input);
    KeyState named;
    for (std::size_t k = 1; k < words[i].size(); ++k) {
      for (const auto& [name, key] : kKeys) {
        if (words[i][k] == name) {
          named.set(key);
        }
      }
    }
    expect(named == script.lines[i].keys, "keys other than the line names", input);
  }
  for (const ScriptLine& line : script.lines) {
    expect(line.count >= 1 && line.count <= Script::kMaxCount, "a count out of range", input);
  }
  Script again;
  expect(again.parse(written(script)), "a written-out script is refused", input);
  expect(again.lines.size() == script.lines.size(), "written out, the line count changes", input);
  for (std::size_t i = 0; i < again.lines.size(); ++i) {
    expect(again.lines[i].count == script.lines[i].count &&
               again.lines[i].keys == script.lines[i].keys,
           "written out, a line reads back otherwise", input);
  }
}

void checkRefused(const Script& script, const std::string& input) {
  const std::string& error = script.error;
  constexpr std::size_t kLongest = 300;
  expect(!error.empty() && error.size() <= kLongest, "a refusal of no or unbounded length", input);
  for (char c : error) {
    expect(c >= 0x20 && c < 0x7f, "a refusal with an unprintable byte", input);
  }
  const std::string prefix = "script line ";
  expect(error.compare(0, prefix.size(), prefix) == 0, "a refusal names no line", input);
  std::size_t at = prefix.size();
  std::size_t number = 0;
  while (at < error.size() && error[at] >= '0' && error[at] <= '9' && number < 1000000000) {
    number = number * 10 + static_cast<std::size_t>(error[at++] - '0');
  }
  expect(at < error.size() && error[at] == ':',
         "a refusal's line number is not followed by :", input);
  std::size_t lineCount = 1;
  for (char c : input) {
    lineCount += c == '\n';
  }
  expect(number >= 1 && number <= lineCount, "a refusal names a line the input lacks", input);
  // The named line is the first bad one: everything before it is a good script.
  Script before;
  expect(before.parse(firstLines(input, number - 1)), "a line before the named one is bad", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Script script;
  const bool accepted = script.parse(input);
  if (accepted) {
    checkAccepted(script, input);
  } else {
    checkRefused(script, input);
  }
  Script reused;
  reused.parse("3 Right\n2\n");
  expect(reused.parse(input) == accepted && reused.error == script.error,
         "a second parse on one object answers otherwise", input);
  if (accepted) {
    expect(written(reused) == written(script), "a second parse keeps lines of the first", input);
  }
  return 0;
}
