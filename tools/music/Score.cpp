#include "tools/music/Score.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace music {

std::int64_t Score::loopStartSample() const {
  return std::llround(loopStartSeconds * kSampleRate);
}

std::int64_t Score::loopEndSample() const {
  return std::llround(loopEndSeconds * kSampleRate);
}

std::int64_t Score::lengthSamples() const {
  return std::llround(lengthSeconds * kSampleRate);
}

double Score::sampleAt(std::int64_t tick) const {
  // The product is exact in integers, so a tick one loop later lands exactly one loop length of
  // samples later, and the join is the same to the sample on every pass.
  const std::int64_t loopSamples = loopEndSample() - loopStartSample();
  return static_cast<double>(loopStartSample()) +
         static_cast<double>((tick - introTicks) * loopSamples) / static_cast<double>(loopTicks);
}

int Score::voiceIndex(const std::string& name) const {
  for (std::size_t i = 0; i < voices.size(); ++i) {
    if (voices[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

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

class Parser {
 public:
  explicit Parser(const std::string& origin) : origin_(origin) {}

  Score parse(const std::string& text);

 private:
  [[noreturn]] void fail(int line, const std::string& message) const {
    throw std::runtime_error(origin_ + ":" + std::to_string(line) + ": " + message);
  }

  double number(const std::string& text, int line) const;
  void setOption(Instrument& voice, const std::string& key, double value, int line) const;
  void setOption(Drum& drum, const std::string& key, double value, int line) const;
  std::vector<std::string> expand(const std::vector<std::string>& tokens, int line,
                                  int depth) const;
  Token token(const std::string& text, const Instrument& voice, int line) const;
  void closeBar(Bar& bar) const;
  void emit(const std::vector<const Bar*>& sequence);

  std::string origin_;
  Score score_;
  std::map<std::string, std::vector<std::string>> macros_;
  std::vector<Bar> bars_;
  bool haveLoopMarks_ = false;
};

double Parser::number(const std::string& text, int line) const {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(value)) {
    fail(line, "'" + text + "' is not a number");
  }
  return value;
}

void Parser::setOption(Instrument& voice, const std::string& key, double value, int line) const {
  if (key == "level") {
    voice.level = value;
  } else if (key == "pan") {
    voice.pan = value;
  } else if (key == "duty") {
    voice.duty = value / 100.0;
  } else if (key == "attack") {
    voice.attack = value;
  } else if (key == "decay") {
    voice.decay = value;
  } else if (key == "sustain") {
    voice.sustain = value;
  } else if (key == "release") {
    voice.release = value;
  } else if (key == "gate") {
    voice.gate = value;
  } else if (key == "vibrato-delay") {
    voice.vibratoDelay = value;
  } else if (key == "vibrato-rate") {
    voice.vibratoRate = value;
  } else if (key == "vibrato-depth") {
    voice.vibratoDepth = value;
  } else if (key == "lowpass") {
    voice.lowpass = value;
  } else if (key == "echo-ticks") {
    voice.echoTicks = static_cast<int>(value);
  } else if (key == "echo-gain") {
    voice.echoGain = value;
  } else if (key == "echo-pan") {
    voice.echoPan = value;
  } else {
    fail(line, "a voice has no setting '" + key + "'");
  }
  // An envelope stage of zero length would step the level from one sample to the next: a click.
  if (voice.attack < 0.001 || voice.release < 0.001 || voice.decay <= 0) {
    fail(line, "attack and release must be at least 1 ms, decay above 0");
  }
  if (voice.duty < 0.05 || voice.duty > 0.95) {
    fail(line, "a duty must be between 5 and 95 %");
  }
}

void Parser::setOption(Drum& drum, const std::string& key, double value, int line) const {
  if (key == "clock") {
    drum.clockFrom = drum.clockTo = value;
  } else if (key == "clock-from") {
    drum.clockFrom = value;
  } else if (key == "clock-to") {
    drum.clockTo = value;
  } else if (key == "sweep") {
    drum.sweep = value;
  } else if (key == "short") {
    drum.shortLoop = value != 0;
  } else if (key == "decay") {
    drum.decay = value;
  } else if (key == "level") {
    drum.level = value;
  } else if (key == "lowpass") {
    drum.lowpass = value;
  } else if (key == "highpass") {
    drum.highpass = value;
  } else if (key == "pan") {
    drum.pan = value;
  } else {
    fail(line, "a drum has no setting '" + key + "'");
  }
  if (drum.decay <= 0 || drum.clockFrom <= 0 || drum.clockTo <= 0) {
    fail(line, "a drum's decay and clock must be above 0");
  }
}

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

  if (head == "r") {
    t.rest = true;
    if (t.tie) {
      fail(line, "a rest cannot be tied");
    }
    return t;
  }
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
  if (i < head.size() && head[i] == '#') {
    ++key;
    ++i;
  } else if (i < head.size() && head[i] == 'b') {
    --key;
    ++i;
  }
  if (i + 1 != head.size() || head[i] < '0' || head[i] > '8') {
    fail(line, "'" + head + "' needs an octave from 0 to 8, as in c#5");
  }
  t.key = key + 12 * (head[i] - '0' + 1);
  return t;
}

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

void Parser::emit(const std::vector<const Bar*>& sequence) {
  for (std::size_t v = 0; v < score_.voices.size(); ++v) {
    const Instrument& voice = score_.voices[v];
    double duty = voice.duty;
    double volume = 1.0;
    std::int64_t at = 0;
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
          continue;
        }
        if (tied >= 0) {
          Note& held = score_.notes[static_cast<std::size_t>(tied)];
          if (t.rest || t.key != held.key) {
            fail(tieLine, "a tie must go on to the same note");
          }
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

Score Parser::parse(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  Section section = Section::kNone;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // A '#' after a note letter is a sharp; a comment starts with '#' at the start of a word.
    std::istringstream words(raw);
    std::vector<std::string> tokens;
    std::string word;
    while (words >> word) {
      if (word[0] == '#') {
        break;
      }
      tokens.push_back(word);
    }
    if (tokens.empty()) {
      continue;
    }
    const std::string& key = tokens[0];
    auto need = [&](std::size_t count) {
      if (tokens.size() != count) {
        fail(lineNumber, "'" + key + "' takes " + std::to_string(count - 1) + " values");
      }
    };
    if (key == "loop") {
      need(4);
      score_.loopStartSeconds = number(tokens[1], lineNumber);
      score_.loopEndSeconds = number(tokens[2], lineNumber);
      score_.loopBeats = static_cast<int>(number(tokens[3], lineNumber));
      haveLoopMarks_ = true;
      if (score_.loopEndSeconds <= score_.loopStartSeconds || score_.loopBeats <= 0) {
        fail(lineNumber, "the loop must end after it starts and hold some beats");
      }
    } else if (key == "length") {
      need(2);
      score_.lengthSeconds = number(tokens[1], lineNumber);
    } else if (key == "fade") {
      need(2);
      score_.fadeSeconds = number(tokens[1], lineNumber);
    } else if (key == "peak") {
      need(2);
      score_.peakDb = number(tokens[1], lineNumber);
      if (score_.peakDb >= 0) {
        fail(lineNumber, "the peak must be below 0 dBFS");
      }
    } else if (key == "voice" || key == "drum") {
      if (tokens.size() < (key == "voice" ? 3u : 2u)) {
        fail(lineNumber, key == "voice" ? "write: voice NAME pulse|triangle|noise key=value..."
                                        : "write: drum NAME key=value...");
      }
      if (!bars_.empty()) {
        fail(lineNumber, "voices and drums come before the first bar");
      }
      std::size_t first = 2;
      Instrument voice;
      Drum drum;
      if (key == "voice") {
        voice.name = tokens[1];
        if (score_.voiceIndex(voice.name) >= 0) {
          fail(lineNumber, "a second voice named " + voice.name);
        }
        if (tokens[2] == "pulse") {
          voice.wave = Wave::kPulse;
        } else if (tokens[2] == "triangle") {
          voice.wave = Wave::kTriangle;
        } else if (tokens[2] == "noise") {
          voice.wave = Wave::kNoise;
        } else {
          fail(lineNumber, "a voice is a pulse, a triangle or a noise");
        }
        first = 3;
      } else {
        drum.name = tokens[1];
      }
      for (std::size_t i = first; i < tokens.size(); ++i) {
        const auto equals = tokens[i].find('=');
        if (equals == std::string::npos) {
          fail(lineNumber, "'" + tokens[i] + "' is not key=value");
        }
        const double value = number(tokens[i].substr(equals + 1), lineNumber);
        if (key == "voice") {
          setOption(voice, tokens[i].substr(0, equals), value, lineNumber);
        } else {
          setOption(drum, tokens[i].substr(0, equals), value, lineNumber);
        }
      }
      if (key == "voice") {
        score_.voices.push_back(voice);
      } else {
        score_.kit.push_back(drum);
      }
    } else if (key == "def") {
      if (tokens.size() < 3) {
        fail(lineNumber, "write: def NAME tokens...");
      }
      macros_[tokens[1]] = std::vector<std::string>(tokens.begin() + 2, tokens.end());
    } else if (key == "section") {
      need(2);
      if (tokens[1] == "intro" && section == Section::kNone) {
        section = Section::kIntro;
      } else if (tokens[1] == "loop" && section == Section::kIntro) {
        section = Section::kLoop;
      } else {
        fail(lineNumber, "the sections are 'intro' and then 'loop'");
      }
    } else if (key == "bar") {
      need(2);
      if (section == Section::kNone) {
        fail(lineNumber, "a bar before 'section intro'");
      }
      const auto slash = tokens[1].find('/');
      if (slash == std::string::npos) {
        fail(lineNumber, "write the metre as 4/4, 2/4, 3/4...");
      }
      const double beats = number(tokens[1].substr(0, slash), lineNumber);
      const double unit = number(tokens[1].substr(slash + 1), lineNumber);
      if (unit != 4 || beats < 1 || beats > 8 || beats != std::floor(beats)) {
        fail(lineNumber, "a bar is 1/4 to 8/4");
      }
      if (!bars_.empty()) {
        closeBar(bars_.back());
      }
      Bar bar;
      bar.section = section;
      bar.ticks = static_cast<std::int64_t>(beats) * kTicksPerBeat;
      bar.line = lineNumber;
      bars_.push_back(bar);
    } else {
      const int v = score_.voiceIndex(key);
      if (v < 0) {
        fail(lineNumber, "'" + key + "' is neither a keyword nor a voice");
      }
      if (bars_.empty()) {
        fail(lineNumber, "a voice line before the first bar");
      }
      Bar& bar = bars_.back();
      if (bar.voices.count(v) != 0) {
        fail(lineNumber, "a second line for " + key + " in one bar");
      }
      VoiceLine line;
      line.line = lineNumber;
      line.tokens =
          expand(std::vector<std::string>(tokens.begin() + 1, tokens.end()), lineNumber, 0);
      bar.voices[v] = line;
    }
  }
  if (!bars_.empty()) {
    closeBar(bars_.back());
  }

  if (!haveLoopMarks_ || score_.lengthSeconds <= 0) {
    fail(lineNumber, "the score needs 'loop START END BEATS' and 'length SECONDS'");
  }
  if (score_.voices.empty()) {
    fail(lineNumber, "the score has no voices");
  }
  std::vector<const Bar*> intro, loop;
  for (const Bar& bar : bars_) {
    (bar.section == Section::kIntro ? intro : loop).push_back(&bar);
    (bar.section == Section::kIntro ? score_.introTicks : score_.loopTicks) += bar.ticks;
  }
  if (intro.empty() || loop.empty()) {
    fail(lineNumber, "the score needs an intro and a loop");
  }
  if (score_.loopTicks != static_cast<std::int64_t>(score_.loopBeats) * kTicksPerBeat) {
    fail(loop.front()->line, "the loop holds " + std::to_string(score_.loopTicks / 8.0) +
                                 " beats, not the " + std::to_string(score_.loopBeats) +
                                 " its marks are set for");
  }
  if (score_.sampleAt(0) < 0) {
    fail(intro.front()->line, "the intro is too long to fit before the loop start");
  }
  if (score_.loopEndSeconds >= score_.lengthSeconds || score_.fadeSeconds < score_.loopEndSeconds ||
      score_.fadeSeconds >= score_.lengthSeconds) {
    fail(lineNumber, "the loop end, the fade and the length must come in that order");
  }

  // The tail repeats the loop from its start for as long as the file runs on.
  std::vector<const Bar*> sequence = intro;
  sequence.insert(sequence.end(), loop.begin(), loop.end());
  std::int64_t ticks = score_.introTicks + score_.loopTicks;
  for (std::size_t i = 0; score_.sampleAt(ticks) < static_cast<double>(score_.lengthSamples());
       ++i) {
    sequence.push_back(loop[i % loop.size()]);
    ticks += loop[i % loop.size()]->ticks;
  }
  emit(sequence);
  return score_;
}

}  // namespace

Score parseScore(const std::string& text, const std::string& origin) {
  return Parser(origin).parse(text);
}

Score loadScore(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read the score " + path);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseScore(text.str(), path);
}

}  // namespace music
