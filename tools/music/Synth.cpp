#include "tools/music/Synth.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace music {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// A pulse is summed from its harmonics, so it holds nothing above the top of the ear's range and
// nothing folds back below it: a high note's upper partials would otherwise alias into tones
// that belong to no key. Harmonics thin out over a band rather than stopping at one, so a
// vibrato carrying a partial across the top does not switch it on and off.
constexpr double kTaperFrom = 11000.0;
constexpr double kTaperTo = 17000.0;

// The weights of the harmonics of a pulse that is +1 for `duty` of its period and -1 for the
// rest, less its mean: a narrow pulse would otherwise carry DC, and every note would thump.
std::vector<double> pulseHarmonics(double f0, double duty, double vibratoDepth) {
  const double widest = f0 * std::exp2(vibratoDepth / 12.0);
  std::vector<double> weights;
  for (int k = 1; k * widest < kTaperTo; ++k) {
    const double hz = k * f0;
    const double taper =
        hz <= kTaperFrom ? 1.0
                         : 0.5 + 0.5 * std::cos(kPi * (hz - kTaperFrom) / (kTaperTo - kTaperFrom));
    weights.push_back(4.0 / (kPi * k) * std::sin(kPi * k * duty) * taper);
  }
  return weights;
}

// The sum of weights[k-1] cos(2 pi k x), by powers of one rotation: one sine and one cosine a
// sample, however many harmonics.
double harmonicSum(const std::vector<double>& weights, double x) {
  const double c = std::cos(2.0 * kPi * x);
  const double s = std::sin(2.0 * kPi * x);
  double re = c, im = s, sum = 0.0;
  for (double w : weights) {
    sum += w * re;
    const double next = re * c - im * s;
    im = re * s + im * c;
    re = next;
  }
  return sum;
}

// One period of a pulse, summed once for each note and duty and then read back with cubic
// interpolation: as clean as summing the harmonics at every sample, at a fraction of the cost.
// Fine enough that the highest harmonic of the lowest pulse note still has 50 points a cycle.
constexpr int kTableSize = 4096;

class PulseTables {
 public:
  // Guarded by one point before the period and two after, so reading never wraps.
  const std::vector<double>& get(double f0, double duty, double vibratoDepth) {
    std::vector<double>& table = tables_[std::make_tuple(f0, duty, vibratoDepth)];
    if (table.empty()) {
      const std::vector<double> weights = pulseHarmonics(f0, duty, vibratoDepth);
      table.resize(kTableSize + 3);
      for (int j = 0; j < kTableSize + 3; ++j) {
        // Centred on its high part, so phase 0 is where the pulse rises.
        table[static_cast<std::size_t>(j)] =
            harmonicSum(weights, static_cast<double>(j - 1) / kTableSize - duty / 2.0);
      }
    }
    return table;
  }

 private:
  std::map<std::tuple<double, double, double>, std::vector<double>> tables_;
};

double readTable(const std::vector<double>& table, double phase) {
  const double at = phase * kTableSize;
  const auto i = static_cast<std::size_t>(at);
  const double x = at - static_cast<double>(i);
  const double y0 = table[i], y1 = table[i + 1], y2 = table[i + 2], y3 = table[i + 3];
  return y1 + 0.5 * x *
                  (y2 - y0 +
                   x * (2.0 * y0 - 5.0 * y1 + 4.0 * y2 - y3 + x * (3.0 * (y1 - y2) + y3 - y0)));
}

// Starts at zero going up, so a note's first samples are quiet even before the attack.
double triangle(double phase) {
  if (phase < 0.25) {
    return 4.0 * phase;
  }
  if (phase < 0.75) {
    return 2.0 - 4.0 * phase;
  }
  return 4.0 * phase - 4.0;
}

// Raised-cosine ramps: no corner at either end, so neither the start nor the end of a note
// clicks.
double rampUp(double x) {
  return x >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(kPi * x);
}

double envelope(const Instrument& in, double t, double held) {
  auto level = [&](double u) {
    if (u < in.attack) {
      return rampUp(u / in.attack);
    }
    return in.sustain + (1.0 - in.sustain) * std::exp(-(u - in.attack) / in.decay);
  };
  if (t < 0) {
    return 0.0;
  }
  if (t < held) {
    return level(t);
  }
  const double r = (t - held) / in.release;
  return r >= 1.0 ? 0.0 : level(held) * (1.0 - rampUp(r));
}

double onePole(double hz) {
  return 1.0 - std::exp(-2.0 * kPi * hz / kRate);
}

void panGains(double pan, double& left, double& right) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  left = std::cos(angle);
  right = std::sin(angle);
}

void renderTone(const Score& score, const Instrument& in, const Note& note, PulseTables& tables,
                std::vector<double>& out) {
  const double s0 = score.sampleAt(note.start);
  const double s1 = score.sampleAt(note.start + note.length);
  const double held = (s1 - s0) / kRate * in.gate;
  const auto frames = static_cast<std::int64_t>(out.size());
  const auto first = static_cast<std::int64_t>(std::ceil(s0));
  const auto last =
      std::min(frames, static_cast<std::int64_t>(std::ceil(s0 + (held + in.release) * kRate)));
  const double f0 = 440.0 * std::exp2((note.key - 69) / 12.0);
  const double gain = in.level * note.velocity;
  static const std::vector<double> kNone;
  const std::vector<double>& pulse =
      in.wave == Wave::kPulse ? tables.get(f0, note.duty, in.vibratoDepth) : kNone;
  // The phase is counted from the note's exact start, not from its first sample, so a bar
  // played again one loop later comes out the same to the sample.
  double phase = f0 * (static_cast<double>(first) - s0) / kRate;
  phase -= std::floor(phase);
  for (std::int64_t n = first; n < last; ++n) {
    const double t = (static_cast<double>(n) - s0) / kRate;
    double f = f0;
    if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
      // Vibrato fades in over a quarter second, as a player would lean into a held note.
      const double depth = in.vibratoDepth * std::min(1.0, (t - in.vibratoDelay) / 0.25);
      f *= std::exp2(depth / 12.0 * std::sin(2.0 * kPi * in.vibratoRate * (t - in.vibratoDelay)));
    }
    const double dt = f / kRate;
    const double value = in.wave == Wave::kPulse ? readTable(pulse, phase) : triangle(phase);
    out[static_cast<std::size_t>(n)] += gain * envelope(in, t, held) * value;
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
    }
  }
}

void renderHit(const Score& score, const Instrument& in, const Note& note,
               std::vector<double>& left, std::vector<double>& right) {
  const Drum& drum = score.kit[static_cast<std::size_t>(note.key)];
  const double s0 = score.sampleAt(note.start);
  const double s1 = score.sampleAt(note.start + note.length);
  const double held = (s1 - s0) / kRate;
  constexpr double kAttack = 0.0005;
  constexpr double kCut = 0.003;
  // Past nine time constants the hit is 78 dB down: nothing left to hear.
  const double ends = std::min(held + kCut, 9.0 * drum.decay);
  const auto frames = static_cast<std::int64_t>(left.size());
  const auto first = static_cast<std::int64_t>(std::ceil(s0));
  const auto last = std::min(frames, static_cast<std::int64_t>(std::ceil(s0 + ends * kRate)));
  double gainL = 0, gainR = 0;
  panGains(in.pan + drum.pan, gainL, gainR);
  const double gain = in.level * drum.level * note.velocity;
  const double lowpass = drum.lowpass > 0 ? onePole(drum.lowpass) : 1.0;
  const double highpass = drum.highpass > 0 ? onePole(drum.highpass) : 0.0;

  // Every hit starts the register from the same state, so the same drum sounds the same each
  // time it is struck, and the loop's repeats match its first pass.
  unsigned reg = 0x5A3Cu;
  double clock = 0.0;
  double low = 0.0, base = 0.0;
  for (std::int64_t n = first; n < last; ++n) {
    const double t = (static_cast<double>(n) - s0) / kRate;
    const double rate =
        drum.sweep > 0 ? drum.clockTo + (drum.clockFrom - drum.clockTo) * std::exp(-t / drum.sweep)
                       : drum.clockFrom;
    clock += n == first ? rate * t : rate / kRate;
    while (clock >= 1.0) {
      const unsigned tap = drum.shortLoop ? (reg >> 6) : (reg >> 1);
      const unsigned feedback = (reg ^ tap) & 1u;
      reg = (reg >> 1) | (feedback << 14);
      clock -= 1.0;
    }
    double x = (reg & 1u) ? 1.0 : -1.0;
    low += lowpass * (x - low);
    x = low;
    base += highpass * (x - base);
    x -= base;
    double env = rampUp(t / kAttack) * std::exp(-t / drum.decay);
    if (t > held) {
      env *= 1.0 - rampUp((t - held) / kCut);
    }
    left[static_cast<std::size_t>(n)] += gain * gainL * env * x;
    right[static_cast<std::size_t>(n)] += gain * gainR * env * x;
  }
}

}  // namespace

Mix mixdown(const Score& score) {
  const auto frames = static_cast<std::size_t>(score.lengthSamples());
  Mix mix;
  std::vector<double>& left = mix.left;
  std::vector<double>& right = mix.right;
  left.assign(frames, 0.0);
  right.assign(frames, 0.0);
  std::vector<double> mono(frames);
  PulseTables tables;
  for (std::size_t v = 0; v < score.voices.size(); ++v) {
    const Instrument& in = score.voices[v];
    if (in.wave == Wave::kNoise) {
      for (const Note& note : score.notes) {
        if (note.voice == static_cast<int>(v)) {
          renderHit(score, in, note, left, right);
        }
      }
      continue;
    }
    std::fill(mono.begin(), mono.end(), 0.0);
    for (const Note& note : score.notes) {
      if (note.voice == static_cast<int>(v)) {
        renderTone(score, in, note, tables, mono);
      }
    }
    if (in.lowpass > 0) {
      // A gentle roll-off over the top octave: the full edge of a pulse tires the ear.
      const double a = onePole(in.lowpass);
      double y1 = 0.0, y2 = 0.0;
      for (double& x : mono) {
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        x = y2;
      }
    }
    double gainL = 0, gainR = 0;
    panGains(in.pan, gainL, gainR);
    for (std::size_t n = 0; n < frames; ++n) {
      left[n] += gainL * mono[n];
      right[n] += gainR * mono[n];
    }
    if (in.echoTicks > 0 && in.echoGain > 0) {
      const auto delay = static_cast<std::size_t>(std::llround(
          score.sampleAt(score.introTicks + in.echoTicks) - score.sampleAt(score.introTicks)));
      panGains(in.echoPan, gainL, gainR);
      for (std::size_t n = delay; n < frames; ++n) {
        left[n] += in.echoGain * gainL * mono[n - delay];
        right[n] += in.echoGain * gainR * mono[n - delay];
      }
    }
  }
  return mix;
}

std::vector<std::int16_t> render(const Score& score) {
  const Mix mix = mixdown(score);
  const std::vector<double>& left = mix.left;
  const std::vector<double>& right = mix.right;
  const std::size_t frames = left.size();
  double peak = 0.0;
  for (std::size_t n = 0; n < frames; ++n) {
    peak = std::max({peak, std::abs(left[n]), std::abs(right[n])});
  }
  const double scale = peak > 0 ? std::pow(10.0, score.peakDb / 20.0) / peak : 0.0;
  const auto fadeFrom = static_cast<std::size_t>(std::llround(score.fadeSeconds * kRate));
  std::vector<std::int16_t> pcm(frames * kChannels);
  for (std::size_t n = 0; n < frames; ++n) {
    double gain = scale;
    if (n >= fadeFrom) {
      gain *=
          1.0 - rampUp(static_cast<double>(n - fadeFrom) / static_cast<double>(frames - fadeFrom));
    }
    const double l = std::clamp(left[n] * gain, -1.0, 1.0);
    const double r = std::clamp(right[n] * gain, -1.0, 1.0);
    pcm[2 * n] = static_cast<std::int16_t>(std::lround(l * 32767.0));
    pcm[2 * n + 1] = static_cast<std::int16_t>(std::lround(r * 32767.0));
  }
  return pcm;
}

void writeOgg(const std::vector<std::int16_t>& pcm, const std::string& path) {
  const std::string part = path + ".part.ogg";
  {
    sf::OutputSoundFile file;
    if (!file.openFromFile(part, kSampleRate, kChannels)) {
      throw std::runtime_error("cannot write " + part);
    }
    file.write(pcm.data(), pcm.size());
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    throw std::runtime_error("cannot move " + part + " to " + path);
  }
}

}  // namespace music
