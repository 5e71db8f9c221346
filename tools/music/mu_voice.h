// The instruments of the soundtrack: each voice is a formula of the time since
// its note began, with a small state for its noise generator and its filter.
// The state is seeded per note, so the same note always sounds the same.
#pragma once

namespace Music {

enum class Voice { Kick, Snare, Hat, OpenHat, Cymbal, Bass, Growl, Pad, Lead, Blip, Impact, Riser };

struct Note {
    double start;  // seconds from the song's start
    double length; // seconds the note is held (its release comes after)
    double frequency;
    double gain;    // at the start; the gain moves in a line to gainEnd over the
    double gainEnd; // held length, so that a swell or a fade spans many notes
    double pan;     // -1 left .. 1 right
    Voice voice;
};

// What a voice carries from one sample to the next.
struct VoiceState {
    unsigned noise;
    double sampleRate;
    double filter = 0.0;
};

// One sample of a voice, t seconds after its note starts, at full gain.
double voiceSample(const Note& note, double t, VoiceState& state);
// How long after its held length a voice still sounds.
double voiceTail(Voice voice);
// How much of a voice goes to the echo.
double voiceEcho(Voice voice);

} // namespace Music
