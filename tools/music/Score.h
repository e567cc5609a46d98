#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The title theme as data: a score text parsed into the notes the synthesizer plays, with the
// time marks the game seeks to. The text format is described at the top of title.score.
namespace music {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// A tick is a 32nd note: fine enough for every rhythm in the theme, coarse enough that a bar
// can be checked for its length by simple counting.
constexpr int kTicksPerBeat = 8;

enum class Wave { kPulse, kTriangle, kNoise };

struct Instrument {
  std::string name;
  Wave wave = Wave::kPulse;
  double level = 0.25;
  double pan = 0.0;  // -1 left .. +1 right
  double duty = 0.25;
  double attack = 0.004;  // seconds
  double decay = 0.2;     // seconds, time constant toward the sustain level
  double sustain = 0.7;   // fraction of the attack peak
  double release = 0.03;  // seconds
  double gate = 0.9;      // fraction of the written length a note is held
  double vibratoDelay = 0.4;
  double vibratoRate = 5.5;   // Hz
  double vibratoDepth = 0.0;  // semitones
  double lowpass = 0.0;       // Hz; 0 leaves the voice unfiltered
  int echoTicks = 0;          // an echo of the voice, 0 for none
  double echoGain = 0.0;
  double echoPan = 0.0;
};

// One percussion sound of the noise voice: a linear-feedback shift register clocked at a rate
// that may fall from `clockFrom` to `clockTo`, through a band-pass, under a decaying envelope.
struct Drum {
  std::string name;
  double clockFrom = 8000.0;  // Hz
  double clockTo = 8000.0;
  double sweep = 0.0;      // seconds, time constant of the clock's fall
  bool shortLoop = false;  // the 93-step register mode: metallic rather than hissing
  double decay = 0.05;     // seconds, time constant
  double level = 1.0;
  double lowpass = 0.0;   // Hz, 0 for none
  double highpass = 0.0;  // Hz, 0 for none
  double pan = 0.0;
};

struct Note {
  int voice = 0;
  std::int64_t start = 0;   // ticks from the start of the first bar
  std::int64_t length = 0;  // ticks, tied notes merged into one
  int key = 0;              // MIDI key number (A4 = 69), or the drum's index in the kit
  double velocity = 1.0;
  double duty = 0.25;
  int line = 0;  // where the note is written, for messages
};

struct Score {
  std::vector<Instrument> voices;
  std::vector<Drum> kit;
  std::vector<Note> notes;  // the intro, the loop and the tail, in time order per voice

  double loopStartSeconds = 0.0;
  double loopEndSeconds = 0.0;
  int loopBeats = 0;
  double lengthSeconds = 0.0;
  double fadeSeconds = 0.0;  // where the tail's fade-out begins
  double peakDb = -1.0;      // the mix is scaled so its highest sample sits here

  std::int64_t introTicks = 0;
  std::int64_t loopTicks = 0;

  // The loop's ends sit on whole samples, and the beat is the loop length over its beats, so the
  // tail after the loop end is the loop's opening to the sample, and so is its last bar to the
  // intro's last bar.
  std::int64_t loopStartSample() const;
  std::int64_t loopEndSample() const;
  std::int64_t lengthSamples() const;
  double sampleAt(std::int64_t tick) const;
  int voiceIndex(const std::string& name) const;  // -1 when there is no such voice
};

// Both throw std::runtime_error naming the origin and line of the first fault.
Score parseScore(const std::string& text, const std::string& origin);
Score loadScore(const std::string& path);

}  // namespace music
