#include "mu_song.h"

#include <algorithm>
#include <cmath>

namespace Music {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A minor, four bars around: Am, F, C, G. Roots an octave below the chords.
const int kRoots[4] = {45, 41, 48, 43};
const int kChords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
// The lead's phrase: eight eighth-notes a bar, as steps into the chord's notes
// (0..2) and an octave above (3..5); -1 rests.
const int kPhrase[4][8] = {
    {3, -1, 4, 5, 4, -1, 3, 2},
    {3, 4, -1, 3, 5, 4, 3, -1},
    {5, -1, 4, 3, 4, 5, -1, 4},
    {4, 3, 2, -1, 3, 4, 5, 4},
};

double noiseValue(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) * (2.0 / 16777216.0) - 1.0;
}

double envelope(double t, double attack, double held, double release) {
    if (t < attack) return t / attack;
    if (t < held) return 1.0;
    return std::max(0.0, 1.0 - (t - held) / release);
}

double harmonics(double phase, int count, bool oddOnly) {
    double sum = 0.0;
    for (int k = 1; k <= count; ++k) {
        if (oddOnly && k % 2 == 0) continue;
        sum += std::sin(phase * k) / k;
    }
    return sum;
}

} // namespace

double voiceTail(Voice voice) {
    switch (voice) {
    case Voice::Pad: return 0.6;
    case Voice::Lead: return 0.15;
    case Voice::Bass: return 0.03;
    default: return 0.0;
    }
}

double voiceSample(const Note& n, double t, unsigned& noise) {
    switch (n.voice) {
    case Voice::Kick: {
        double phase = kTwoPi * (48.0 * t + 110.0 * (1.0 - std::exp(-t * 28.0)) / 28.0);
        return std::sin(phase) * std::exp(-t * 7.0);
    }
    case Voice::Snare: {
        double body = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0);
        return 0.45 * body + 0.55 * noiseValue(noise) * std::exp(-t * 16.0);
    }
    case Voice::Hat: {
        double a = noiseValue(noise);
        double b = noiseValue(noise);
        return 0.5 * (a - b) * std::exp(-t * 70.0);
    }
    case Voice::Bass: {
        double env = envelope(t, 0.004, n.length, voiceTail(n.voice)) * (0.75 + 0.25 * std::exp(-t * 12.0));
        return 0.6 * harmonics(kTwoPi * n.frequency * t, 7, false) * env;
    }
    case Voice::Pad: {
        double env = envelope(t, 0.35, n.length, voiceTail(n.voice));
        double a = harmonics(kTwoPi * n.frequency * 0.998 * t, 5, false);
        double b = harmonics(kTwoPi * n.frequency * 1.003 * t + 1.3, 5, false);
        return 0.25 * (a + b) * env;
    }
    case Voice::Lead: {
        double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 4.0);
        double env = envelope(t, 0.01, n.length, voiceTail(n.voice)) * (0.7 + 0.3 * std::exp(-t * 8.0));
        return 0.5 * harmonics(kTwoPi * n.frequency * vibrato * t, 7, true) * env;
    }
    }
    return 0.0;
}

Song::Song() { arrange(); }

void Song::add(double beat, double beats, double frequency, double gain, double pan, Voice voice) {
    mNotes.push_back({beat * secondsPerBeat(), beats * secondsPerBeat(), frequency, gain, pan, voice});
}

// Bars 0-7 pad (hats from 4), 8-15 with kick and bass, 16-31 everything,
// 32-39 a break of pad and soft lead, 40-49 everything again.
void Song::arrange() {
    for (int bar = 0; bar < kBars; ++bar) {
        int chord = bar % 4;
        bool breakdown = bar >= 32 && bar < 40;
        addPad(bar, chord, breakdown ? 0.9 : 0.6);
        if (bar >= 4 && !breakdown) addDrums(bar);
        if (bar >= 8 && !breakdown) addBass(bar, chord);
        if (bar >= 16) addLead(bar, chord, breakdown ? 0.45 : 0.6);
    }
}

void Song::addDrums(int bar) {
    double b0 = bar * 4.0;
    for (int eighth = 0; eighth < 8; ++eighth)
        add(b0 + eighth * 0.5, 0.1, 0.0, eighth % 2 ? 0.22 : 0.32, 0.3, Voice::Hat);
    if (bar < 8) return;
    for (int beat = 0; beat < 4; ++beat) add(b0 + beat, 0.5, 0.0, 0.95, 0.0, Voice::Kick);
    if (bar < 16) return;
    add(b0 + 1, 0.3, 0.0, 0.55, -0.1, Voice::Snare);
    add(b0 + 3, 0.3, 0.0, 0.55, -0.1, Voice::Snare);
}

void Song::addBass(int bar, int chord) {
    double b0 = bar * 4.0;
    for (int eighth = 0; eighth < 8; ++eighth) {
        int note = kRoots[chord] + (eighth == 3 || eighth == 7 ? 12 : 0);
        add(b0 + eighth * 0.5, 0.42, midiToHz(note), 0.5, 0.0, Voice::Bass);
    }
}

void Song::addPad(int bar, int chord, double gain) {
    static const double kPans[3] = {-0.5, 0.0, 0.5};
    for (int i = 0; i < 3; ++i) add(bar * 4.0, 4.0, midiToHz(kChords[chord][i]), gain * 0.33, kPans[i], Voice::Pad);
}

void Song::addLead(int bar, int chord, double gain) {
    const int* phrase = kPhrase[(bar / 4) % 2 == 0 ? chord : (chord + 2) % 4];
    for (int eighth = 0; eighth < 8; ++eighth) {
        int step = phrase[eighth];
        if (step < 0) continue;
        int note = kChords[chord][step % 3] + 12 * (step / 3 + 1);
        add(bar * 4.0 + eighth * 0.5, 0.4, midiToHz(note), gain * 0.45, 0.2, Voice::Lead);
    }
}

std::vector<float> Song::render(int sampleRate) const {
    const size_t frames = static_cast<size_t>(lengthSeconds() * sampleRate);
    std::vector<double> mix(frames * 2, 0.0);
    for (size_t i = 0; i < mNotes.size(); ++i) {
        const Note& n = mNotes[i];
        unsigned noise = 0x9e3779b9u ^ static_cast<unsigned>(i * 2654435761u);
        size_t first = static_cast<size_t>(n.start * sampleRate);
        size_t count = static_cast<size_t>((n.length + voiceTail(n.voice)) * sampleRate);
        if (n.voice == Voice::Kick) count = static_cast<size_t>(0.45 * sampleRate);
        double left = n.gain * std::sqrt(0.5 * (1.0 - n.pan));
        double right = n.gain * std::sqrt(0.5 * (1.0 + n.pan));
        for (size_t k = 0; k < count && first + k < frames; ++k) {
            double s = voiceSample(n, static_cast<double>(k) / sampleRate, noise);
            mix[(first + k) * 2] += s * left;
            mix[(first + k) * 2 + 1] += s * right;
        }
    }
    // The last two bars fade out.
    const double fadeFrom = lengthSeconds() - 6.0;
    for (size_t f = 0; f < frames; ++f) {
        double t = static_cast<double>(f) / sampleRate;
        if (t > fadeFrom) {
            double g = std::max(0.0, 1.0 - (t - fadeFrom) / 6.0);
            mix[f * 2] *= g;
            mix[f * 2 + 1] *= g;
        }
    }
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    const double scale = 0.89 / peak;
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

} // namespace Music
