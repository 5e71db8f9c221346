#include "mu_voice.h"

#include <algorithm>
#include <cmath>

namespace Music {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Partials stop short of the Nyquist frequency, so that high notes and low test
// rates do not fold back as tones out of tune.
constexpr double kHighestPartial = 0.45;

double noiseValue(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) * (2.0 / 16777216.0) - 1.0;
}

double envelope(double t, double attack, double held, double release) {
    if (t < attack)
        return t / attack;
    if (t < held)
        return 1.0;
    return std::max(0.0, 1.0 - (t - held) / release);
}

// A drum's note ends where it is cut; the last few milliseconds fade so the cut
// does not click.
double cutFade(const Note& n, double t) {
    return std::clamp((n.length - t) / 0.03, 0.0, 1.0);
}

// How many of the wanted partials fit below the Nyquist limit and below a voice's
// own ceiling (which keeps the highest notes from turning shrill).
int partials(double frequency, int wanted, const VoiceState& state, double ceiling = 1e9) {
    const double top = std::min(kHighestPartial * state.sampleRate, ceiling);
    const int fit = static_cast<int>(top / std::max(frequency, 1.0));
    return std::clamp(fit, 1, wanted);
}

// The sum of sin(k x) / k over the first count partials (odd ones only for a
// hollow, square-like tone); the partials come from one sine and one cosine by
// the angle-addition recurrence.
double harmonics(double phase, int count, bool oddOnly) {
    const double twoCos = 2.0 * std::cos(phase);
    double previous = 0.0, current = std::sin(phase), sum = 0.0;
    for (int k = 1; k <= count; ++k) {
        if (!oddOnly || k % 2 == 1)
            sum += current / k;
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

// A one-pole low-pass whose memory is the voice's filter state.
double lowPass(double input, double cutoff, VoiceState& state) {
    const double a = 1.0 - std::exp(-kTwoPi * std::min(cutoff, 0.3 * state.sampleRate) / state.sampleRate);
    state.filter += a * (input - state.filter);
    return state.filter;
}

double kick(const Note& n, double t) {
    const double phase = kTwoPi * (48.0 * t + 110.0 * (1.0 - std::exp(-t * 28.0)) / 28.0);
    return std::sin(phase) * std::exp(-t * 7.0) * cutFade(n, t);
}

double snare(const Note& n, double t, VoiceState& s) {
    const double body = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0);
    return (0.45 * body + 0.55 * noiseValue(s.noise) * std::exp(-t * 16.0)) * cutFade(n, t);
}

// Hats are the difference of successive noise values: white noise tilted up, so
// they sit above the snare.
double hat(const Note& n, double t, VoiceState& s, double decay) {
    const double value = noiseValue(s.noise);
    const double bright = value - s.filter;
    s.filter = value;
    return 0.3 * bright * std::exp(-t * decay) * cutFade(n, t);
}

double bass(const Note& n, double t, const VoiceState& s) {
    const double env = envelope(t, 0.004, n.length, voiceTail(n.voice)) * (0.75 + 0.25 * std::exp(-t * 12.0));
    return 0.6 * harmonics(kTwoPi * n.frequency * t, partials(n.frequency, 7, s), false) * env;
}

// Two detuned saws driven into saturation: the heavy sections' second bass.
double growl(const Note& n, double t, const VoiceState& s) {
    const int count = partials(n.frequency * 1.005, 12, s);
    const double a = harmonics(kTwoPi * n.frequency * 0.996 * t, count, false);
    const double b = harmonics(kTwoPi * n.frequency * 1.005 * t + 0.7, count, false);
    const double env = envelope(t, 0.06, n.length, voiceTail(n.voice));
    return 0.5 * std::tanh(1.6 * (a + b)) * env;
}

double pad(const Note& n, double t, const VoiceState& s) {
    const double env = envelope(t, 0.35, n.length, voiceTail(n.voice));
    const int count = partials(n.frequency * 1.003, 5, s);
    const double a = harmonics(kTwoPi * n.frequency * 0.998 * t, count, false);
    const double b = harmonics(kTwoPi * n.frequency * 1.003 * t + 1.3, count, false);
    return 0.25 * (a + b) * env;
}

double lead(const Note& n, double t, const VoiceState& s) {
    const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 4.0);
    const double env = envelope(t, 0.01, n.length, voiceTail(n.voice)) * (0.7 + 0.3 * std::exp(-t * 8.0));
    return 0.5 * harmonics(kTwoPi * n.frequency * vibrato * t, partials(n.frequency, 7, s, 7000.0), true) *
           env;
}

// A square-like chirp that slides up an octave in its first 40 ms.
double blip(const Note& n, double t, const VoiceState& s) {
    const double slide = 0.04;
    const double cycles = t < slide ? t + t * t / (2.0 * slide) : 2.0 * t - slide / 2.0;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t * 18.0) * cutFade(n, t);
    return 0.6 * harmonics(kTwoPi * n.frequency * cycles, partials(2.0 * n.frequency, 5, s), true) * env;
}

// High-passed noise that rings and dies away, struck with a crack.
double cymbal(double t, double decay, VoiceState& s) {
    const double value = noiseValue(s.noise);
    const double wash = (value - lowPass(value, 2500.0, s)) * std::exp(-t * decay);
    return 0.4 * wash + 0.35 * value * std::exp(-t * 30.0);
}

// A sine that falls from about 116 Hz to 36 Hz under a long cymbal.
double impact(const Note& n, double t, VoiceState& s) {
    const double phase = kTwoPi * (36.0 * t + 80.0 * (1.0 - std::exp(-t * 5.0)) / 5.0);
    const double boom = std::sin(phase) * std::exp(-t * 1.8) * std::min(1.0, t / 0.003);
    return (0.9 * boom + cymbal(t, 1.2, s)) * cutFade(n, t);
}

// Noise whose low-pass opens from 250 Hz to 9 kHz while it grows, over a sine
// that climbs three octaves; it stops dead at its top.
double riser(const Note& n, double t, VoiceState& s) {
    const double p = std::min(1.0, t / n.length);
    const double noise = lowPass(noiseValue(s.noise), 250.0 * std::pow(36.0, p), s);
    const double cycles = 110.0 * n.length * (std::pow(8.0, p) - 1.0) / std::log(8.0);
    const double rise = p;
    return (0.8 * noise + 0.12 * std::sin(kTwoPi * cycles)) * rise *
           envelope(t, 0.0, n.length, voiceTail(n.voice));
}

} // namespace

double voiceTail(Voice voice) {
    switch (voice) {
    case Voice::Pad:
        return 0.6;
    case Voice::Lead:
        return 0.15;
    case Voice::Bass:
        return 0.03;
    case Voice::Growl:
        return 0.05;
    case Voice::Riser:
        return 0.02;
    default:
        return 0.0;
    }
}

double voiceEcho(Voice voice) {
    switch (voice) {
    case Voice::Lead:
        return 0.35;
    case Voice::Blip:
        return 0.45;
    case Voice::Pad:
        return 0.12;
    case Voice::Snare:
        return 0.12;
    default:
        return 0.0;
    }
}

double voiceSample(const Note& n, double t, VoiceState& s) {
    switch (n.voice) {
    case Voice::Kick:
        return kick(n, t);
    case Voice::Snare:
        return snare(n, t, s);
    case Voice::Hat:
        return hat(n, t, s, 70.0);
    case Voice::OpenHat:
        return hat(n, t, s, 11.0);
    case Voice::Bass:
        return bass(n, t, s);
    case Voice::Growl:
        return growl(n, t, s);
    case Voice::Pad:
        return pad(n, t, s);
    case Voice::Lead:
        return lead(n, t, s);
    case Voice::Blip:
        return blip(n, t, s);
    case Voice::Cymbal:
        return cymbal(t, 1.6, s) * cutFade(n, t);
    case Voice::Impact:
        return impact(n, t, s);
    case Voice::Riser:
        return riser(n, t, s);
    }
    return 0.0;
}

} // namespace Music
