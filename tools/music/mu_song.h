// music: the demo's soundtrack, composed in code. A song is a list of note events
// rendered additively into a stereo float buffer; the same build always renders
// the same samples (a fixed noise generator, no clock, no threads).
// Ownership: a Song owns nothing but its plain values; render() returns the samples.
// Failure: none; the arrangement is fixed at construction.
#pragma once

#include <cstddef>
#include <vector>

namespace Music {

enum class Voice { Kick, Snare, Hat, Bass, Pad, Lead };

struct Note {
    double start;    // seconds from the song's start
    double length;   // seconds the note is held (its release comes after)
    double frequency;
    double gain;
    double pan;      // -1 left .. 1 right
    Voice voice;
};

class Song {
public:
    static constexpr double kBeatsPerMinute = 120.0;
    static constexpr int kBars = 50;

    Song();

    double secondsPerBeat() const { return 60.0 / kBeatsPerMinute; }
    double lengthSeconds() const { return kBars * 4 * secondsPerBeat() + 2.0; }
    const std::vector<Note>& notes() const { return mNotes; }

    // Interleaved stereo (left, right), peak normalised below 0.9.
    std::vector<float> render(int sampleRate) const;

private:
    void arrange();
    void addDrums(int bar);
    void addBass(int bar, int chord);
    void addPad(int bar, int chord, double gain);
    void addLead(int bar, int chord, double gain);
    void add(double beat, double beats, double frequency, double gain, double pan, Voice voice);

    std::vector<Note> mNotes;
};

// One sample of a voice, t seconds after its note starts; noise is the note's own
// generator state, advanced as the voice needs it.
double voiceSample(const Note& note, double t, unsigned& noise);
// How long after its held length a voice still sounds.
double voiceTail(Voice voice);

} // namespace Music
