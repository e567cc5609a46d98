#pragma once

#include <string>
#include <utility>
#include <vector>

// Two trace records compared by value, field by field, for the one line that says where a
// replay left its recording: "player.x is 136.5 here, 136.25 in the recording". Fields
// are named by their path (player.sprite.rect); numbers are equal when they read back as
// the same number, whatever their spelling.
class TraceDiff {
 public:
  // A JSON value as the records hold them: an object, an array, or a scalar kept as its
  // text (a number, a string with its quotes, true, false, null).
  struct Value {
    enum Kind { kScalar, kArray, kObject };
    Kind kind = kScalar;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    // The member named NAME, or nullptr.
    const Value* member(const std::string& name) const;
    // Compact JSON text; an object is shortened to "{...}".
    std::string shown() const;
  };

  // Reads one JSON object (a record); false when TEXT is not one.
  static bool parse(const std::string& text, Value& value);

  // Every field that differs, "PATH is A here, B in the recording", joined by "; "; empty
  // when the records are equal by value. A record that does not parse compares as a
  // whole. HERE is read into a Value; RECORDED is compared with it field by field as it is
  // read, into no tree of its own, so that it costs no more than its text, and a value of
  // it is shown by its first KiB.
  static std::string compare(const std::string& here, const std::string& recorded);

  // The compact text of the field NAME of the object TEXT (as Value::shown() has it), read
  // as compare() reads a record; false when TEXT is not one object or has no such field.
  static bool field(const std::string& text, const std::string& name, std::string& value);
};
