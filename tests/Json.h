/*
 * Turns a trace, one JSON value to a line, into trees that tests search by field name or item
 * index. readRecords() splits the text and gives each line to a JsonReader of its own, where
 * value() and bareValue() call each other for nested values while one shared position moves
 * forward. A failed parse returns false and may leave a half-filled value behind. A lookup that
 * misses adds a test failure and yields a null value, so a chain of lookups can go on.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Just enough JSON for the replay's records: no escapes in strings, numbers as doubles.
// Each value keeps the text it was read from, for checks on how the trace writes it.
struct Json {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  // Tells which member holds the value; the others keep their defaults, which operator== needs
  // because it compares them whatever the kind.
  Kind kind = kNull;
  bool boolean = false;
  double number = 0.0;
  std::string text;    // a string's contents
  std::string source;  // the value as written, e.g. [256,0,256,240]
  std::vector<Json> items;
  // Kept in the order read, duplicates included: a lookup finds the first of a name, and objects
  // with the same fields in another order compare unequal.
  std::vector<std::pair<std::string, Json>> fields;

  bool has(const std::string& name) const {
    for (const auto& field : fields) {
      if (field.first == name) {
        return true;
      }
    }
    return false;
  }
  const Json& operator[](const std::string& name) const {
    for (const auto& [key, value] : fields) {
      if (key == name) {
        return value;
      }
    }
    ADD_FAILURE() << "no field \"" << name << "\"";
    // Static, so the reference handed back stays valid after the return.
    static const Json none;
    return none;
  }
  const Json& operator[](std::size_t index) const {
    if (index < items.size()) {
      return items[index];
    }
    ADD_FAILURE() << "no item " << index;
    static const Json none;
    return none;
  }
  // Drops any fraction, so 2.9 gives 2; a value that is no number gives 0.
  std::int64_t asInt() const { return static_cast<std::int64_t>(number); }
  float asFloat() const { return static_cast<float>(number); }

  // Same value; how it was written is not compared.
  bool operator==(const Json& o) const {
    return kind == o.kind && boolean == o.boolean && number == o.number && text == o.text &&
           items == o.items && fields == o.fields;
  }
  bool operator!=(const Json& o) const { return !(*this == o); }
};

class JsonReader {
 public:
  // Keeps a reference, so the line must outlive the reader. The position is never reset: one
  // reader serves one line.
  explicit JsonReader(const std::string& line) : s(line) {}

  // The whole line as one value.
  bool read(Json& out) { return value(out) && (skip(), at == s.size()); }

 private:
  void skip() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\r')) {
      ++at;
    }
  }
  bool eat(char c) {
    skip();
    if (at < s.size() && s[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool word(const char* w, Json& out, Json::Kind kind, bool b) {
    const std::string ws(w);
    // Compares only the word's length: "truex" matches here and fails later, when the caller meets
    // the x.
    if (s.compare(at, ws.size(), ws) != 0) {
      return false;
    }
    at += ws.size();
    out.kind = kind;
    out.boolean = b;
    return true;
  }
  bool string(std::string& out) {
    if (!eat('"')) {
      return false;
    }
    while (at < s.size() && s[at] != '"') {
      out += s[at++];
    }
    return eat('"');
  }
  bool value(Json& out) {
    skip();
    // Taken after the blanks are skipped, so source starts on the value's own first character.
    const std::size_t begin = at;
    const bool ok = bareValue(out);
    if (ok) {
      out.source = s.substr(begin, at - begin);
    }
    return ok;
  }
  bool bareValue(Json& out) {
    if (at >= s.size()) {
      return false;
    }
    const char c = s[at];
    if (c == '{') {
      ++at;
      out.kind = Json::kObject;
      // The loop below needs at least one field, so the empty object is handled first. For the
      // same reason a comma before the closing brace fails.
      if (eat('}')) {
        return true;
      }
      do {
        std::string key;
        Json item;
        if (!string(key) || !eat(':') || !value(item)) {
          return false;
        }
        out.fields.emplace_back(std::move(key), std::move(item));
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++at;
      out.kind = Json::kArray;
      if (eat(']')) {
        return true;
      }
      do {
        Json item;
        if (!value(item)) {
          return false;
        }
        out.items.push_back(std::move(item));
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      out.kind = Json::kString;
      return string(out.text);
    }
    if (c == 't') {
      return word("true", out, Json::kBool, true);
    }
    if (c == 'f') {
      return word("false", out, Json::kBool, false);
    }
    if (c == 'n') {
      return word("null", out, Json::kNull, false);
    }
    // Whatever is left must be a number. strtod() stops at the terminating null at the latest, and
    // an unmoved end pointer means that it found none.
    const char* begin = s.c_str() + at;
    char* end = nullptr;
    out.kind = Json::kNumber;
    out.number = std::strtod(begin, &end);
    at += static_cast<std::size_t>(end - begin);
    return end != begin;
  }

  const std::string& s;
  std::size_t at = 0;
};

// Every line of a trace as one record; the error names the first unreadable line, which
// ends the list.
inline std::string readRecords(const std::string& trace, std::vector<Json>& records) {
  records.clear();
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // A fresh value for each line, since the parser appends to text, items and fields. A blank
    // line counts as unreadable.
    Json record;
    if (!JsonReader(line).read(record)) {
      return "unreadable trace line: " + line;
    }
    records.push_back(std::move(record));
  }
  return "";
}
