// music: the demo's soundtrack, composed in code from its plan (mu_plan.h) and
// encoded to Ogg Vorbis at build time. A song is a list of note events rendered
// additively into a stereo float buffer, with one echo and the mix ducking under
// each impact; the same build always renders the same samples (a fixed noise
// generator per note, no clock, no threads).
// Ownership: a Song owns nothing but its plain values; render() returns the samples.
// Failure: none; the arrangement is fixed at construction.
// Depends on: libvorbisenc, libvorbis and libogg (the Ogg writer).
#pragma once

#include "mu_plan.h"
#include "mu_voice.h"

#include <cstddef>
#include <vector>

namespace Music {

class Song {
public:
    Song();

    double secondsPerBeat() const { return Plan::kSecondsPerBeat; }
    double lengthSeconds() const { return Plan::kLengthSeconds; }
    const std::vector<Note>& notes() const { return mNotes; }

    // Interleaved stereo (left, right), without offset, peak normalised below 0.9.
    std::vector<float> render(int sampleRate) const;

private:
    void compose(const Section& section, int bar);
    void addDrums(const Section& section, int bar);
    void addFill(int bar);
    void addBass(const Section& section, int bar);
    void addPad(const Section& section, int bar);
    void addLead(const Section& section, int bar);
    void addAccent(const Accent& accent);
    Note& add(double beat, double beats, double frequency, double gain, double pan, Voice voice);

    std::vector<Note> mNotes;
    size_t mPadFrom = 0; // the first note of the pad chord that is sounding
};

} // namespace Music
