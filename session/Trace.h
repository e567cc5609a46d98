#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Actor;
class Enemy;
class Level;
class Level0;
class Player;
class Shell;

// Writes the replay's JSON records: one object per pass, fields by their names in the
// game's code.
class Trace {
 public:
  // The record of pass `tick`: `ran` is the level that ran it (the one current before it),
  // `musicCalls` the pass's music calls.
  void pass(std::uint64_t tick, const Shell& shell, const Level* ran, bool open,
            const std::vector<std::string>& musicCalls);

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
  void field(const char* name, std::int64_t value);
  void field(const char* name, std::int32_t value) { field(name, std::int64_t{value}); }
  void field(const char* name, bool value);
  void field(const char* name, float value);
  void actorFields(const Actor& actor);
  bool first = true;
};
