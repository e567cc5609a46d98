#include "session/TraceDiff.h"

#include <cstdlib>

namespace {

bool sameScalar(const std::string& a, const std::string& b);
void add(std::string& out, const std::string& path, const std::string& here,
         const std::string& there);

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

  // The text, one JSON object, against HERE, an object, read once and kept in no tree: every
  // field that differs, as TraceDiff::compare says them; false when the text is not one.
  bool differences(const TraceDiff::Value& here, std::string& out) {
    blanks();
    if (at >= text.size() || text[at] != '{' || !objectDifferences(here, "", 0, out)) {
      return false;
    }
    blanks();
    return at == text.size();
  }

  // The compact text of the field NAME of the text, one JSON object, read as differences()
  // reads; false when the text is not one, or has no such field.
  bool field(const std::string& name, std::string& value) {
    blanks();
    bool found = false;
    if (at >= text.size() || text[at] != '{') {
      return false;
    }
    const bool read = container(0, [&](const std::string& member) {
      bool equal = false;
      if (found || member != name) {
        return readEqual(nullptr, 1, nullptr, equal);
      }
      found = true;
      return readEqual(nullptr, 1, &value, equal);
    });
    blanks();
    return read && at == text.size() && found;
  }

 private:
  // A shown value longer than this is cut, "..." at its end: a line says it shorter still.
  static constexpr std::size_t kShownMost = 1024;

  // Reads the object or array at `at`, handing each member's name (or "" for an item) to
  // EACH, which reads its value.
  template <typename Each>
  bool container(int depth, Each each) {
    if (depth > kDeepest) {
      return false;
    }
    const bool object = text[at] == '{';
    const char close = object ? '}' : ']';
    ++at;
    blanks();
    if (at < text.size() && text[at] == close) {
      ++at;
      return true;
    }
    for (;;) {
      std::string name;
      if (object) {
        blanks();
        if (!string(name)) {
          return false;
        }
        blanks();
        if (at >= text.size() || text[at] != ':') {
          return false;
        }
        ++at;
        name = name.substr(1, name.size() - 2);
      }
      if (!each(name)) {
        return false;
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

  static void show(std::string* shown, const std::string& part) {
    if (!shown || shown->size() > kShownMost) {
      return;  // none asked for, or cut already
    }
    *shown += part;
    if (shown->size() > kShownMost) {
      shown->resize(kShownMost);
      *shown += "...";
    }
  }

  // Reads one value; `equal` says whether it equals HERE (none: it cannot), and SHOWN (if
  // any) gets its compact text as Value::shown() gives it.
  bool readEqual(const TraceDiff::Value* here, int depth, std::string* shown, bool& equal) {
    using Value = TraceDiff::Value;
    equal = false;
    blanks();
    if (at >= text.size() || depth > kDeepest) {
      return false;
    }
    const char c = text[at];
    if (c == '{') {
      show(shown, "{...}");
      const bool object = here && here->kind == Value::kObject;
      std::vector<bool> seen(object ? here->members.size() : 0);
      std::size_t matched = 0;
      bool same = object;
      const bool read = container(depth, [&](const std::string& name) {
        const std::size_t k = unseen(here, seen, name);
        bool memberEqual = false;
        if (!readEqual(k < seen.size() ? &here->members[k].second : nullptr, depth + 1, nullptr,
                       memberEqual)) {
          return false;
        }
        if (k < seen.size()) {
          seen[k] = true;
          ++matched;
        }
        same = same && k < seen.size() && memberEqual;
        return true;
      });
      equal = same && matched == seen.size();
      return read;
    }
    if (c == '[') {
      show(shown, "[");
      const bool array = here && here->kind == Value::kArray;
      std::size_t count = 0;
      bool same = array;
      const bool read = container(depth, [&](const std::string&) {
        const Value* item = array && count < here->items.size() ? &here->items[count] : nullptr;
        show(shown, count ? "," : "");
        bool itemEqual = false;
        if (!readEqual(item, depth + 1, shown, itemEqual)) {
          return false;
        }
        same = same && item && itemEqual;
        ++count;
        return true;
      });
      show(shown, "]");
      equal = same && count == here->items.size();
      return read;
    }
    std::string scalar;
    if (!(c == '"' ? string(scalar) : bare(scalar))) {
      return false;
    }
    show(shown, scalar);
    equal = here && here->kind == Value::kScalar && sameScalar(here->text, scalar);
    return true;
  }

  // The first member of HERE named NAME not seen yet; seen.size() when none.
  static std::size_t unseen(const TraceDiff::Value* here, const std::vector<bool>& seen,
                            const std::string& name) {
    for (std::size_t k = 0; k < seen.size(); ++k) {
      if (!seen[k] && here->members[k].first == name) {
        return k;
      }
    }
    return seen.size();
  }

  // The value at `at` against HERE, named PATH: the fields of two objects one by one, any
  // other two values as a whole.
  bool valueDifferences(const TraceDiff::Value& here, const std::string& path, int depth,
                        std::string& out) {
    blanks();
    if (here.kind == TraceDiff::Value::kObject && at < text.size() && text[at] == '{') {
      return objectDifferences(here, path, depth, out);
    }
    std::string shown;
    bool equal = false;
    if (!readEqual(&here, depth, &shown, equal)) {
      return false;
    }
    if (!equal) {
      add(out, path, here.shown(), shown);
    }
    return true;
  }

  // The object at `at` against HERE: the fields in HERE's order, then those HERE lacks.
  bool objectDifferences(const TraceDiff::Value& here, const std::string& path, int depth,
                         std::string& out) {
    const std::string dot = path.empty() ? "" : path + ".";
    std::vector<bool> seen(here.members.size());
    std::vector<std::string> moved(here.members.size());
    std::string extra;
    const bool read = container(depth, [&](const std::string& name) {
      const std::size_t k = unseen(&here, seen, name);
      if (k < seen.size()) {
        seen[k] = true;
        return valueDifferences(here.members[k].second, dot + name, depth + 1, moved[k]);
      }
      std::string shown;
      bool equal = false;
      if (!readEqual(nullptr, depth + 1, &shown, equal)) {
        return false;
      }
      add(extra, dot + name, "missing", shown);
      return true;
    });
    if (!read) {
      return false;
    }
    for (std::size_t k = 0; k < seen.size(); ++k) {
      if (!seen[k]) {
        add(moved[k], dot + here.members[k].first, here.members[k].second.shown(), "missing");
      }
      if (!moved[k].empty()) {
        out += (out.empty() ? "" : "; ") + moved[k];
      }
    }
    if (!extra.empty()) {
      out += (out.empty() ? "" : "; ") + extra;
    }
    return true;
  }

  bool bare(std::string& out) {
    const std::size_t start = at;
    while (at < text.size() && std::string(",]} \t\r\n").find(text[at]) == std::string::npos) {
      ++at;
    }
    out = text.substr(start, at - start);
    return !out.empty();
  }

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
      return container(depth, [&](const std::string& name) {
        TraceDiff::Value item;
        if (!read(item, depth + 1)) {
          return false;
        }
        if (object) {
          value.members.emplace_back(name, std::move(item));
        } else {
          value.items.push_back(std::move(item));
        }
        return true;
      });
    }
    value.kind = TraceDiff::Value::kScalar;
    return c == '"' ? string(value.text) : bare(value.text);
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

// Two scalars are equal by their text, or when both read as the same number.
bool sameScalar(const std::string& a, const std::string& b) {
  double x, y;
  return a == b || (number(a, x) && number(b, y) && x == y);
}

void add(std::string& out, const std::string& path, const std::string& here,
         const std::string& there) {
  if (!out.empty()) {
    out += "; ";
  }
  out += path + " is " + here + " here, " + there + " in the recording";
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

bool TraceDiff::field(const std::string& text, const std::string& name, std::string& value) {
  value.clear();
  return Reader(text).field(name, value);
}

std::string TraceDiff::compare(const std::string& here, const std::string& recorded) {
  // This pass's own record, which the game wrote, is read whole; the recording's, which may
  // be anything, is read against it.
  Value ours;
  std::string out;
  if (parse(here, ours) && Reader(recorded).differences(ours, out)) {
    return out;
  }
  out.clear();
  if (here != recorded) {
    add(out, "the record", here, recorded);
  }
  return out;
}
