// A score's statements, one handler per keyword; the format is described at the top of
// title.score.
#include "tools/music/ScoreParser.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace music::detail {

// Reads a score's text line by line into score_ and turns every fault into an exception naming the
// origin and line. parse hands each line's words to a handler, which fills score_ or updates the
// state later lines depend on: section_, bars_ and macros_. Voices and drums must precede the
// first bar, a bar needs a section, and a voice line needs a bar. finish makes the checks that
// need the whole text, then passes the bars to emit in playing order. Because fail never returns,
// code after a check can rely on it.
void Parser::fail(int line, const std::string& message) const {
  throw std::runtime_error(origin_ + ":" + std::to_string(line) + ": " + message);
}

// Accepts the text only if stod consumes all of it: "12" passes, while "12ms" stops at used = 2
// and fails. stod also reads "inf" and "nan", hence the isfinite test, so callers can compare the
// result without minding NaN.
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

// The count includes the keyword itself, so need(s, 4) asks for three values.
void Parser::need(const Statement& s, std::size_t words) const {
  if (s.words.size() != words) {
    fail(s.line, "'" + s.words[0] + "' takes " + std::to_string(words - 1) + " values");
  }
}

// Members are not reset here, so a Parser serves one text only.
Score Parser::parse(const std::string& text) {
  using Handler = void (Parser::*)(const Statement&);
  static const std::map<std::string, Handler> kKeywords = {
      {"loop", &Parser::loop}, {"length", &Parser::length},   {"fade", &Parser::fade},
      {"peak", &Parser::peak}, {"voice", &Parser::voice},     {"drum", &Parser::drum},
      {"def", &Parser::def},   {"section", &Parser::section}, {"bar", &Parser::bar},
  };
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // A '#' after a note letter is a sharp; a comment starts with '#' at the start of a word.
    std::istringstream words(raw);
    Statement s;
    s.line = lineNumber;
    std::string word;
    while (words >> word) {
      if (word[0] == '#') {
        break;
      }
      s.words.push_back(word);
    }
    if (s.words.empty()) {
      continue;
    }
    // Keywords are looked up before voice names; any other first word goes to voiceLine, which
    // rejects it if no voice has that name.
    const auto keyword = kKeywords.find(s.words[0]);
    (this->*(keyword == kKeywords.end() ? &Parser::voiceLine : keyword->second))(s);
  }
  finish(lineNumber);
  return score_;
}

void Parser::loop(const Statement& s) {
  need(s, 4);
  score_.loopStartSeconds = number(s.words[1], s.line);
  score_.loopEndSeconds = number(s.words[2], s.line);
  score_.loopBeats = static_cast<int>(number(s.words[3], s.line));
  haveLoopMarks_ = true;
  if (score_.loopEndSeconds <= score_.loopStartSeconds || score_.loopBeats <= 0) {
    fail(s.line, "the loop must end after it starts and hold some beats");
  }
}

// Only the form is checked here. The value is compared with the loop marks in finish, since these
// statements may come in any order.
void Parser::length(const Statement& s) {
  need(s, 2);
  score_.lengthSeconds = number(s.words[1], s.line);
}

void Parser::fade(const Statement& s) {
  need(s, 2);
  score_.fadeSeconds = number(s.words[1], s.line);
}

void Parser::peak(const Statement& s) {
  need(s, 2);
  score_.peakDb = number(s.words[1], s.line);
  // render scales the loudest sample to 10^(peakDb / 20) of full scale, so -6 gives about 0.5.
  if (score_.peakDb >= 0) {
    fail(s.line, "the peak must be below 0 dBFS");
  }
}

// A voice line needs an open bar, so this check also means that the voices and the kit are
// complete before any voice line is read.
void Parser::beforeFirstBar(const Statement& s) const {
  if (!bars_.empty()) {
    fail(s.line, "voices and drums come before the first bar");
  }
}

// The key=value words of a voice or a drum from `first` on.
template <typename Sound>
void Parser::settings(const Statement& s, std::size_t first, Sound& sound) const {
  // Each word is split at its first '=', so "level=0.5" gives the key "level" and the value 0.5.
  // The type of `sound` picks the setOption overload.
  for (std::size_t i = first; i < s.words.size(); ++i) {
    const std::string& word = s.words[i];
    const auto equals = word.find('=');
    if (equals == std::string::npos) {
      fail(s.line, "'" + word + "' is not key=value");
    }
    const double value = number(word.substr(equals + 1), s.line);
    setOption(sound, word.substr(0, equals), value, s.line);
  }
}

void Parser::voice(const Statement& s) {
  if (s.words.size() < 3) {
    fail(s.line, "write: voice NAME pulse|triangle|noise key=value...");
  }
  beforeFirstBar(s);
  Instrument voice;
  voice.name = s.words[1];
  if (score_.voiceIndex(voice.name) >= 0) {
    fail(s.line, "a second voice named " + voice.name);
  }
  if (s.words[2] == "pulse") {
    voice.wave = Wave::kPulse;
  } else if (s.words[2] == "triangle") {
    voice.wave = Wave::kTriangle;
  } else if (s.words[2] == "noise") {
    voice.wave = Wave::kNoise;
  } else {
    fail(s.line, "a voice is a pulse, a triangle or a noise");
  }
  settings(s, 3, voice);
  // Notes refer to a voice by its position in this list, so the order of declaration must be kept.
  score_.voices.push_back(voice);
}

void Parser::drum(const Statement& s) {
  if (s.words.size() < 2) {
    fail(s.line, "write: drum NAME key=value...");
  }
  beforeFirstBar(s);
  Drum drum;
  drum.name = s.words[1];
  settings(s, 2, drum);
  // For a noise voice, a note's key is the drum's index in this list.
  score_.kit.push_back(drum);
}

// The range checks at the end run after every single setting and cover the whole envelope and the
// duty, not just the key that was set.
void Parser::setOption(Instrument& voice, const std::string& key, double value, int line) const {
  if (key == "level") {
    voice.level = value;
  } else if (key == "pan") {
    voice.pan = value;
  } else if (key == "duty") {
    // Written in percent and stored as a fraction of the period: duty=25 becomes 0.25.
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
    // Sets both ends, so order matters: "clock=8000 clock-to=2000" falls from 8000 to 2000 when
    // sweep is above 0, but the same words reversed leave both at 8000.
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
  // The renderer divides by decay in the hit's exponential, so zero must not get through.
  if (drum.decay <= 0 || drum.clockFrom <= 0 || drum.clockTo <= 0) {
    fail(line, "a drum's decay and clock must be above 0");
  }
}

void Parser::def(const Statement& s) {
  if (s.words.size() < 3) {
    fail(s.line, "write: def NAME tokens...");
  }
  // A repeated name replaces the earlier tokens. voiceLine expands each line as it is read, so
  // lines already stored keep their old expansion.
  macros_[s.words[1]] = std::vector<std::string>(s.words.begin() + 2, s.words.end());
}

void Parser::section(const Statement& s) {
  need(s, 2);
  // Each section can be opened once: section_ only moves from kNone to kIntro to kLoop, and a
  // repeated or misplaced name fails.
  if (s.words[1] == "intro" && section_ == Section::kNone) {
    section_ = Section::kIntro;
  } else if (s.words[1] == "loop" && section_ == Section::kIntro) {
    section_ = Section::kLoop;
  } else {
    fail(s.line, "the sections are 'intro' and then 'loop'");
  }
}

void Parser::bar(const Statement& s) {
  need(s, 2);
  if (section_ == Section::kNone) {
    fail(s.line, "a bar before 'section intro'");
  }
  const std::string& metre = s.words[1];
  const auto slash = metre.find('/');
  if (slash == std::string::npos) {
    fail(s.line, "write the metre as 4/4, 2/4, 3/4...");
  }
  const double beats = number(metre.substr(0, slash), s.line);
  const double unit = number(metre.substr(slash + 1), s.line);
  // The unit must be a quarter because ticks are counted in whole quarter beats: 3/4 gives 3 *
  // kTicksPerBeat.
  if (unit != 4 || beats < 1 || beats > 8 || beats != std::floor(beats)) {
    fail(s.line, "a bar is 1/4 to 8/4");
  }
  // A bar is closed when the next one opens, once all its voice lines are in; the last has no
  // successor and is closed by finish.
  if (!bars_.empty()) {
    closeBar(bars_.back());
  }
  Bar bar;
  bar.section = section_;
  bar.ticks = static_cast<std::int64_t>(beats) * kTicksPerBeat;
  bar.line = s.line;
  bars_.push_back(bar);
}

void Parser::voiceLine(const Statement& s) {
  const std::string& name = s.words[0];
  const int v = score_.voiceIndex(name);
  if (v < 0) {
    fail(s.line, "'" + name + "' is neither a keyword nor a voice");
  }
  if (bars_.empty()) {
    fail(s.line, "a voice line before the first bar");
  }
  Bar& bar = bars_.back();
  // Lines are keyed by voice index, so without this check a second line would silently replace the
  // first.
  if (bar.voices.count(v) != 0) {
    fail(s.line, "a second line for " + name + " in one bar");
  }
  VoiceLine line;
  line.line = s.line;
  line.tokens = expand(std::vector<std::string>(s.words.begin() + 1, s.words.end()), s.line, 0);
  bar.voices[v] = line;
}

// The checks of the whole score, then its notes: the faults found here are reported on the
// last line, or on the bar they concern.
void Parser::finish(int lastLine) {
  if (!bars_.empty()) {
    closeBar(bars_.back());
  }

  if (!haveLoopMarks_ || score_.lengthSeconds <= 0) {
    fail(lastLine, "the score needs 'loop START END BEATS' and 'length SECONDS'");
  }
  if (score_.voices.empty()) {
    fail(lastLine, "the score has no voices");
  }
  // These point into bars_, which must not grow while they are in use.
  std::vector<const Bar*> intro, loop;
  for (const Bar& bar : bars_) {
    (bar.section == Section::kIntro ? intro : loop).push_back(&bar);
    (bar.section == Section::kIntro ? score_.introTicks : score_.loopTicks) += bar.ticks;
  }
  // Past this point the loop has at least one bar, which loop.front() and the modulo by
  // loop.size() below rely on.
  if (intro.empty() || loop.empty()) {
    fail(lastLine, "the score needs an intro and a loop");
  }
  // Compared in whole ticks, so the match is exact: 16 bars of 4/4 need BEATS to be 64.
  if (score_.loopTicks != static_cast<std::int64_t>(score_.loopBeats) * kTicksPerBeat) {
    fail(loop.front()->line, "the loop holds " + std::to_string(score_.loopTicks / 8.0) +
                                 " beats, not the " + std::to_string(score_.loopBeats) +
                                 " its marks are set for");
  }
  // The renderer indexes its buffers from a note's first sample with no lower bound, so tick 0
  // must not fall before the file begins.
  if (score_.sampleAt(0) < 0) {
    fail(intro.front()->line, "the intro is too long to fit before the loop start");
  }
  // The fade may start exactly at the loop end but must start before the file ends: a loop end of
  // 70, a fade at 70 and a length of 80 pass.
  if (score_.loopEndSeconds >= score_.lengthSeconds || score_.fadeSeconds < score_.loopEndSeconds ||
      score_.fadeSeconds >= score_.lengthSeconds) {
    fail(lastLine, "the loop end, the fade and the length must come in that order");
  }

  // The tail repeats the loop from its start for as long as the file runs on.
  std::vector<const Bar*> sequence = intro;
  sequence.insert(sequence.end(), loop.begin(), loop.end());
  std::int64_t ticks = score_.introTicks + score_.loopTicks;
  // Ends because every bar adds at least one beat. With a loop of 4 bars, i = 5 appends bar 1
  // again. The last bar may run past the end of the file, where the renderer cuts it off.
  for (std::size_t i = 0; score_.sampleAt(ticks) < static_cast<double>(score_.lengthSamples());
       ++i) {
    sequence.push_back(loop[i % loop.size()]);
    ticks += loop[i % loop.size()]->ticks;
  }
  emit(sequence);
}

}  // namespace music::detail
