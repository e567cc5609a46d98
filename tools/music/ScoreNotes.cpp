// A voice line's tokens (notes, rests, drums, directives and patterns), the bar they must
// fill, and the notes they make.
#include <map>

#include "tools/music/ScoreParser.h"

namespace music::detail {

// Replaces each $name by the tokens of that pattern, depth first, so patterns may use other
// patterns. The line passed down stays that of the voice line, so a fault inside a pattern is
// reported where the pattern is used. The depth limit is what ends a pattern that refers to
// itself.
std::vector<std::string> Parser::expand(const std::vector<std::string>& tokens, int line,
                                        int depth) const {
  if (depth > 8) {
    fail(line, "patterns nest too deeply (one refers to itself?)");
  }
  std::vector<std::string> out;
  for (const std::string& t : tokens) {
    if (t.size() > 1 && t[0] == '$') {
      auto found = macros_.find(t.substr(1));
      if (found == macros_.end()) {
        fail(line, "no pattern named '" + t.substr(1) + "'");
      }
      for (const std::string& inner : expand(found->second, line, depth + 1)) {
        out.push_back(inner);
      }
    } else {
      out.push_back(t);
    }
  }
  return out;
}

// Reads one expanded token, either name=value or head:length with optional '.', '~' and
// '@velocity' in that order. The code after each failed check relies on fail not returning.
Token Parser::token(const std::string& text, const Instrument& voice, int line) const {
  Token t;
  const auto equals = text.find('=');
  if (equals != std::string::npos) {
    t.directive = true;
    t.name = text.substr(0, equals);
    t.value = number(text.substr(equals + 1), line);
    if (t.name != "duty" && t.name != "vol") {
      fail(line, "no directive '" + t.name + "' (there are duty= and vol=)");
    }
    if (t.name == "duty" && (t.value < 5 || t.value > 95)) {
      fail(line, "a duty must be between 5 and 95 %");
    }
    return t;
  }
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0) {
    fail(line, "'" + text + "' is not a note: write e.g. a4:8, c#5:4., r:2, k:16");
  }
  const std::string head = text.substr(0, colon);
  std::string tail = text.substr(colon + 1);

  // The suffixes come off from the right. The velocity goes first because its number may hold a
  // '.' of its own: "c#5:4.~@0.8" leaves "4.~", then "4.", then "4", which makes a tied note of 8
  // + 4 = 12 ticks.
  const auto at = tail.find('@');
  if (at != std::string::npos) {
    t.velocity = number(tail.substr(at + 1), line);
    tail = tail.substr(0, at);
  }
  if (!tail.empty() && tail.back() == '~') {
    t.tie = true;
    tail.pop_back();
  }
  bool dotted = false;
  if (!tail.empty() && tail.back() == '.') {
    dotted = true;
    tail.pop_back();
  }
  static const std::map<std::string, int> kLengths = {{"1", 32}, {"2", 16}, {"4", 8},
                                                      {"8", 4},  {"16", 2}, {"32", 1}};
  auto length = kLengths.find(tail);
  if (length == kLengths.end()) {
    fail(line, "'" + text + "' has no length of 1, 2, 4, 8, 16 or 32");
  }
  t.ticks = length->second;
  if (dotted) {
    if (t.ticks % 2 != 0) {
      fail(line, "a dotted 32nd is shorter than a tick");
    }
    t.ticks += t.ticks / 2;
  }

  // Tested before the voice's kind, so r is a rest for drums and pitched voices alike.
  if (head == "r") {
    t.rest = true;
    if (t.tie) {
      fail(line, "a rest cannot be tied");
    }
    return t;
  }
  // For a noise voice the key is the drum's index in the kit, so the kit must be complete before
  // its lines are read.
  if (voice.wave == Wave::kNoise) {
    for (std::size_t i = 0; i < score_.kit.size(); ++i) {
      if (score_.kit[i].name == head) {
        t.key = static_cast<int>(i);
        return t;
      }
    }
    fail(line, "no drum named '" + head + "'");
  }
  static const std::map<char, int> kSteps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                             {'g', 7}, {'a', 9}, {'b', 11}};
  auto step = kSteps.find(head[0]);
  if (step == kSteps.end()) {
    fail(line, "'" + head + "' is not a note name");
  }
  std::size_t i = 1;
  int key = step->second;
  // The first letter has already been taken as the step, so only a second b means flat: "bb4" is
  // 11 - 1 + 60 = 70.
  if (i < head.size() && head[i] == '#') {
    ++key;
    ++i;
  } else if (i < head.size() && head[i] == 'b') {
    --key;
    ++i;
  }
  // Exactly one character, the octave digit, may remain.
  if (i + 1 != head.size() || head[i] < '0' || head[i] > '8') {
    fail(line, "'" + head + "' needs an octave from 0 to 8, as in c#5");
  }
  // Octave 0 starts at key 12, so a4 is 9 + 12 * 5 = 69. An accidental may cross the octave: cb4
  // is 59, the same key as b3.
  t.key = key + 12 * (head[i] - '0' + 1);
  return t;
}

// Every voice must have a line in the bar, even if it only rests, since emit looks each one up
// with at(). Equal lengths also keep the voices together, because emit counts time for each voice
// separately.
void Parser::closeBar(Bar& bar) const {
  for (std::size_t v = 0; v < score_.voices.size(); ++v) {
    auto found = bar.voices.find(static_cast<int>(v));
    if (found == bar.voices.end()) {
      fail(bar.line, "the bar has no line for " + score_.voices[v].name);
    }
    std::int64_t ticks = 0;
    for (const std::string& text : found->second.tokens) {
      Token t = token(text, score_.voices[v], found->second.line);
      if (!t.directive) {
        ticks += t.ticks;
      }
    }
    if (ticks != bar.ticks) {
      fail(found->second.line, score_.voices[v].name + " has " + std::to_string(ticks) +
                                   " 32nds in a bar of " + std::to_string(bar.ticks));
    }
  }
}

// Walks the whole sequence once per voice, so the notes are grouped by voice and in time order
// within each. Duty and volume carry over from bar to bar until a directive changes them; a bar
// that occurs twice may therefore sound different the second time.
void Parser::emit(const std::vector<const Bar*>& sequence) {
  for (std::size_t v = 0; v < score_.voices.size(); ++v) {
    const Instrument& voice = score_.voices[v];
    double duty = voice.duty;
    double volume = 1.0;
    std::int64_t at = 0;
    // An index, not a pointer, because push_back may move the notes.
    long tied = -1;  // the note a tie continues, if any
    int tieLine = 0;
    for (const Bar* bar : sequence) {
      const VoiceLine& line = bar->voices.at(static_cast<int>(v));
      for (const std::string& text : line.tokens) {
        Token t = token(text, voice, line.line);
        if (t.directive) {
          if (t.name == "duty") {
            duty = t.value / 100.0;
          } else {
            volume = t.value;
          }
          // Directives take no time and leave an open tie open.
          continue;
        }
        if (tied >= 0) {
          Note& held = score_.notes[static_cast<std::size_t>(tied)];
          if (t.rest || t.key != held.key) {
            fail(tieLine, "a tie must go on to the same note");
          }
          // Only the length grows; the note keeps the velocity and duty of its first part. Thus
          // "c4:4~ c4:8" becomes one note of 8 + 4 = 12 ticks, also across a bar line.
          held.length += t.ticks;
        } else if (!t.rest) {
          Note n;
          n.voice = static_cast<int>(v);
          n.start = at;
          n.length = t.ticks;
          n.key = t.key;
          n.velocity = volume * t.velocity;
          n.duty = duty;
          n.line = line.line;
          score_.notes.push_back(n);
        }
        if (t.tie) {
          // Rests cannot be tied, so with no tie open the last note in the list is the one just
          // added. In a longer chain the index stays on the first note.
          if (tied < 0) {
            tied = static_cast<long>(score_.notes.size()) - 1;
          }
          tieLine = line.line;
        } else {
          tied = -1;
        }
        at += t.ticks;
      }
    }
  }
}

}  // namespace music::detail
