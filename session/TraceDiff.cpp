#include "session/TraceDiff.h"

#include <cstdlib>

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : text(text) {}

  bool document(TraceDiff::Value& value) {
    if (!read(value, 0)) {
      return false;
    }
    blanks();
    return at == text.size();
  }

 private:
  // Records nest three deep; the bound keeps a damaged line from recursing far.
  static constexpr int kDeepest = 16;

  void blanks() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
      ++at;
    }
  }

  bool string(std::string& out) {
    const std::size_t start = at;
    if (at >= text.size() || text[at] != '"') {
      return false;
    }
    for (++at; at < text.size() && text[at] != '"'; ++at) {
      if (text[at] == '\\') {
        ++at;
      }
    }
    if (at >= text.size()) {
      return false;
    }
    ++at;
    out = text.substr(start, at - start);
    return true;
  }

  bool read(TraceDiff::Value& value, int depth) {
    blanks();
    if (at >= text.size() || depth > kDeepest) {
      return false;
    }
    const char c = text[at];
    if (c == '{' || c == '[') {
      const bool object = c == '{';
      value.kind = object ? TraceDiff::Value::kObject : TraceDiff::Value::kArray;
      const char close = object ? '}' : ']';
      ++at;
      blanks();
      if (at < text.size() && text[at] == close) {
        ++at;
        return true;
      }
      for (;;) {
        TraceDiff::Value item;
        if (object) {
          std::string name;
          blanks();
          if (!string(name)) {
            return false;
          }
          blanks();
          if (at >= text.size() || text[at] != ':') {
            return false;
          }
          ++at;
          if (!read(item, depth + 1)) {
            return false;
          }
          value.members.emplace_back(name.substr(1, name.size() - 2), std::move(item));
        } else {
          if (!read(item, depth + 1)) {
            return false;
          }
          value.items.push_back(std::move(item));
        }
        blanks();
        if (at < text.size() && text[at] == ',') {
          ++at;
          continue;
        }
        if (at < text.size() && text[at] == close) {
          ++at;
          return true;
        }
        return false;
      }
    }
    value.kind = TraceDiff::Value::kScalar;
    if (c == '"') {
      return string(value.text);
    }
    const std::size_t start = at;
    while (at < text.size() && std::string(",]} \t\r\n").find(text[at]) == std::string::npos) {
      ++at;
    }
    value.text = text.substr(start, at - start);
    return !value.text.empty();
  }

  const std::string& text;
  std::size_t at = 0;
};

bool number(const std::string& text, double& value) {
  if (text.empty() || text[0] == '"') {
    return false;
  }
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

bool equal(const TraceDiff::Value& a, const TraceDiff::Value& b) {
  if (a.kind != b.kind) {
    return false;
  }
  switch (a.kind) {
    case TraceDiff::Value::kScalar: {
      double x, y;
      return a.text == b.text || (number(a.text, x) && number(b.text, y) && x == y);
    }
    case TraceDiff::Value::kArray:
      if (a.items.size() != b.items.size()) {
        return false;
      }
      for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!equal(a.items[i], b.items[i])) {
          return false;
        }
      }
      return true;
    case TraceDiff::Value::kObject:
      if (a.members.size() != b.members.size()) {
        return false;
      }
      for (const auto& [name, value] : a.members) {
        const TraceDiff::Value* other = b.member(name);
        if (!other || !equal(value, *other)) {
          return false;
        }
      }
      return true;
  }
  return false;
}

void add(std::string& out, const std::string& path, const std::string& here,
         const std::string& there) {
  if (!out.empty()) {
    out += "; ";
  }
  out += path + " is " + here + " here, " + there + " in the recording";
}

void differences(const TraceDiff::Value& here, const TraceDiff::Value& there,
                 const std::string& prefix, std::string& out) {
  if (here.kind != TraceDiff::Value::kObject || there.kind != TraceDiff::Value::kObject) {
    if (!equal(here, there)) {
      add(out, prefix, here.shown(), there.shown());
    }
    return;
  }
  const std::string dot = prefix.empty() ? "" : prefix + ".";
  for (const auto& [name, value] : here.members) {
    if (const TraceDiff::Value* other = there.member(name)) {
      differences(value, *other, dot + name, out);
    } else {
      add(out, dot + name, value.shown(), "missing");
    }
  }
  for (const auto& [name, value] : there.members) {
    if (!here.member(name)) {
      add(out, dot + name, "missing", value.shown());
    }
  }
}

}  // namespace

const TraceDiff::Value* TraceDiff::Value::member(const std::string& name) const {
  for (const auto& [key, value] : members) {
    if (key == name) {
      return &value;
    }
  }
  return nullptr;
}

std::string TraceDiff::Value::shown() const {
  switch (kind) {
    case kScalar:
      return text;
    case kArray: {
      std::string out = "[";
      for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? "," : "") + items[i].shown();
      }
      return out + "]";
    }
    case kObject:
      return "{...}";
  }
  return text;
}

bool TraceDiff::parse(const std::string& text, Value& value) {
  value = Value();
  return Reader(text).document(value) && value.kind == Value::kObject;
}

std::string TraceDiff::compare(const std::string& here, const std::string& recorded) {
  Value a, b;
  std::string out;
  if (!parse(here, a) || !parse(recorded, b)) {
    if (here != recorded) {
      add(out, "the record", here, recorded);
    }
    return out;
  }
  differences(a, b, "", out);
  return out;
}
