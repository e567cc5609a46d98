#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/PassRecord.h"

class Actor;
class Enemy;
class Level0;
class Player;
class Shell;

// Writes the replay's JSON records: one object per pass, fields by their names in the
// game's code.
class Trace {
 public:
  // The record of a pass of SHELL's game, as it stands after the pass.
  void pass(const PassRecord& record, const Shell& shell);

  void beginRecord(std::uint64_t tick, std::int32_t level, bool open);
  void title(const Level0& titleScreen, const std::vector<std::string>& musicCalls);
  void player(const Player& player);
  void enemy(const Enemy& enemy);
  void endRecord();

  std::string text;

 private:
  void key(const char* name);
  // A field holding an object, whose fields follow until endObject.
  void beginObject(const char* name);
  void endObject();
  template <typename T>
  void field(const char* name, const T& value) {
    key(name);
    this->value(value);
  }
  // A field holding an array of VALUES, all of one kind.
  template <typename Values>
  void array(const char* name, const Values& values);
  void value(std::int64_t value);
  void value(std::int32_t value) { this->value(std::int64_t{value}); }
  void value(bool value);
  void value(float value);
  void value(const std::string& value);
  void actorFields(const Actor& actor);
  bool first = true;
};
