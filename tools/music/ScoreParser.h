#pragma once

// The reader of a score's text, shared by ScoreParser.cpp (the statements, one handler per
// keyword) and ScoreNotes.cpp (the voice lines' tokens and the notes they make). Not part of the
// tool's interface: Score.h is.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/music/Score.h"

namespace music::detail {

enum class Section { kNone, kIntro, kLoop };

struct VoiceLine {
  std::vector<std::string> tokens;
  int line = 0;
};

struct Bar {
  Section section = Section::kNone;
  std::int64_t ticks = 0;
  int line = 0;
  std::map<int, VoiceLine> voices;
};

struct Token {
  bool rest = false;
  bool directive = false;
  std::string name;  // a directive's name
  double value = 0;  // a directive's value
  int key = 0;
  std::int64_t ticks = 0;
  bool tie = false;
  double velocity = 1.0;
};

// One statement: its words, comments left out, and where it is written.
struct Statement {
  std::vector<std::string> words;
  int line = 0;
};

class Parser {
 public:
  explicit Parser(const std::string& origin) : origin_(origin) {}

  Score parse(const std::string& text);

 private:
  [[noreturn]] void fail(int line, const std::string& message) const;
  double number(const std::string& text, int line) const;
  void need(const Statement& s, std::size_t words) const;

  // One handler per keyword; a statement that starts with a voice's name is a voice line.
  void loop(const Statement& s);
  void length(const Statement& s);
  void fade(const Statement& s);
  void peak(const Statement& s);
  void voice(const Statement& s);
  void drum(const Statement& s);
  void def(const Statement& s);
  void section(const Statement& s);
  void bar(const Statement& s);
  void voiceLine(const Statement& s);

  void beforeFirstBar(const Statement& s) const;
  template <typename Sound>
  void settings(const Statement& s, std::size_t first, Sound& sound) const;
  void setOption(Instrument& voice, const std::string& key, double value, int line) const;
  void setOption(Drum& drum, const std::string& key, double value, int line) const;
  void finish(int lastLine);

  std::vector<std::string> expand(const std::vector<std::string>& tokens, int line,
                                  int depth) const;
  Token token(const std::string& text, const Instrument& voice, int line) const;
  void closeBar(Bar& bar) const;
  void emit(const std::vector<const Bar*>& sequence);

  std::string origin_;
  Score score_;
  std::map<std::string, std::vector<std::string>> macros_;
  std::vector<Bar> bars_;
  Section section_ = Section::kNone;
  bool haveLoopMarks_ = false;
};

}  // namespace music::detail
