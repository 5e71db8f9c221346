#include "mu_song.h"

#include <algorithm>
#include <cmath>

namespace Music {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double midiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A chord: the bass's root and three notes for the pads and the lead, voiced
// close around middle C so that one chord moves to the next by small steps.
struct Chord {
    int root;
    int notes[3];
};

enum ChordName { Am, F, C, G, Dm, Em, E };
const Chord kChords[] = {
    {45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
    {38, {53, 57, 62}}, {40, {55, 59, 64}}, {40, {56, 59, 64}}, // E major: A minor's dominant
};

// One chord a bar, repeated over the section. Most sections turn to E major in
// their last bars, which leans into the A minor of the next one.
const std::vector<ChordName>& progression(SectionKind kind) {
    static const std::vector<ChordName> intro = {Am, Am, F, F, C, C, G, G};
    static const std::vector<ChordName> build = {Am, F, C, G, Am, F, G, E};
    static const std::vector<ChordName> drop = {Am, F, C, G, Am, F, C, G, Am, F, C, G, F, G, Am, E};
    static const std::vector<ChordName> breakdown = {F, G, Em, Am, F, G, E, E};
    static const std::vector<ChordName> crash = {Am, F, C, G, Am, F, C, G, Dm, Am, F, G, Am, F, G, E};
    static const std::vector<ChordName> interlude = {Dm, Dm, F, F, Am, Am, E, E};
    static const std::vector<ChordName> climax = {Am, F, C, G, Am, F, C, G, Am, F, C, G, F, G, E, E};
    static const std::vector<ChordName> outro = {Am, F, C, G, F, G, Am, Am};
    switch (kind) {
    case SectionKind::Intro:
        return intro;
    case SectionKind::Build:
        return build;
    case SectionKind::Drop:
        return drop;
    case SectionKind::Break:
        return breakdown;
    case SectionKind::Crash:
        return crash;
    case SectionKind::Interlude:
        return interlude;
    case SectionKind::Climax:
        return climax;
    case SectionKind::Outro:
        break;
    }
    return outro;
}

const Chord& chordAt(int bar) {
    const Section& section = Plan::sectionAt(bar);
    const std::vector<ChordName>& chords = progression(section.kind);
    return kChords[chords[(bar - section.firstBar) % chords.size()]];
}

// The lead's phrases: eight eighth-notes a bar, as steps into the chord's notes
// (0..2) and an octave above (3..5); -1 rests. The driving ones are for the crash.
const int kPhrases[4][8] = {
    {3, -1, 4, 5, 4, -1, 3, 2},
    {3, 4, -1, 3, 5, 4, 3, -1},
    {5, -1, 4, 3, 4, 5, -1, 4},
    {4, 3, 2, -1, 3, 4, 5, 4},
};
const int kDrivingPhrases[4][8] = {
    {0, 3, -1, 3, 4, -1, 3, 5},
    {3, -1, 3, 4, -1, 5, 4, 3},
    {5, 4, -1, 4, 3, -1, 2, 3},
    {3, 3, -1, 4, 5, -1, 4, -1},
};
// The sparse lead: a long note on the downbeat and a shorter one after beat 3.
const int kSparsePhrases[4][2] = {{4, 3}, {5, 4}, {3, 5}, {4, 2}};

int leadNote(const Chord& chord, int step) {
    return chord.notes[step % 3] + 12 * (step / 3 + 1);
}

const int* phraseFor(const int (&phrases)[4][8], int bar) {
    return phrases[(bar + 2 * ((bar / 4) % 2)) % 4];
}

// The pads' level over the piece, in bars: they swell in over the intro up to its
// impact and, once the drums are out, fade to nothing by the last bar.
double padLevel(double bar) {
    const Section& section = Plan::sectionAt(static_cast<int>(bar));
    switch (section.kind) {
    case SectionKind::Intro: {
        const double x = std::min(1.0, bar / Plan::firstBarOf(AccentKind::Impact));
        return 0.8 * std::pow(x, 1.2);
    }
    case SectionKind::Build:
        return 0.6;
    case SectionKind::Break:
        return 0.9;
    case SectionKind::Interlude:
        return 0.65;
    case SectionKind::Outro: {
        const double from = Plan::firstBarOf(AccentKind::DrumsOut);
        const double x = std::clamp((bar - from) / (Plan::kBars - from), 0.0, 1.0);
        return 0.7 * (1.0 - x) * (1.0 - x);
    }
    default:
        return 0.5;
    }
}

constexpr double kPadGain = 0.33; // each of a chord's three notes

bool drumsPlay(int bar) {
    return bar < Plan::firstBarOf(AccentKind::DrumsOut);
}

// The echo: a ping-pong delay of a dotted eighth, its first repeat on the left.
// The send is mono; each side's repeats come from the other side's, one delay ago.
void addEcho(const std::vector<double>& send, std::vector<double>& mix, int sampleRate) {
    const size_t delay = static_cast<size_t>(std::lround(0.75 * Plan::kSecondsPerBeat * sampleRate));
    const double feedback = 0.38, wet = 0.45;
    std::vector<double> left(delay, 0.0), right(delay, 0.0); // the last delay's repeats
    for (size_t f = delay; f < send.size(); ++f) {
        const size_t slot = f % delay;
        const double l = send[f - delay] + feedback * right[slot];
        const double r = feedback * left[slot];
        left[slot] = l;
        right[slot] = r;
        mix[f * 2] += wet * l;
        mix[f * 2 + 1] += wet * r;
    }
}

// The gain of everything but the impacts: it gives way to each impact and comes
// back over about a second, so that the boom stands out of the full beat.
std::vector<float> duckUnderImpacts(size_t frames, int sampleRate) {
    constexpr double kDepth = 0.5, kRecovery = 0.35, kOnset = 0.005;
    std::vector<float> gain(frames, 1.0f);
    for (const Accent& a : Plan::kAccents) {
        if (a.kind != AccentKind::Impact)
            continue;
        const size_t first = static_cast<size_t>(Plan::seconds(a) * sampleRate);
        const size_t count = static_cast<size_t>(10 * kRecovery * sampleRate);
        for (size_t k = 0; k < count && first + k < frames; ++k) {
            const double since = static_cast<double>(k) / sampleRate;
            gain[first + k] *= static_cast<float>(1.0 - kDepth * std::min(1.0, since / kOnset) *
                                                            std::exp(-since / kRecovery));
        }
    }
    return gain;
}

// A high-pass far below the lowest note, so that no voice's lopsided wave leaves
// an offset in the mix.
void removeOffset(std::vector<double>& mix, int sampleRate) {
    const double r = 1.0 - kTwoPi * 8.0 / sampleRate;
    for (int c = 0; c < 2; ++c) {
        double lastIn = 0.0, lastOut = 0.0;
        for (size_t i = c; i < mix.size(); i += 2) {
            const double out = mix[i] - lastIn + r * lastOut;
            lastIn = mix[i];
            lastOut = out;
            mix[i] = out;
        }
    }
}

} // namespace

Song::Song() {
    for (const Section& section : Plan::kSections)
        for (int bar = section.firstBar; bar < section.endBar(); ++bar)
            compose(section, bar);
    for (const Accent& accent : Plan::kAccents)
        addAccent(accent);
}

Note& Song::add(double beat, double beats, double frequency, double gain, double pan, Voice voice) {
    const double spb = secondsPerBeat();
    mNotes.push_back({beat * spb, beats * spb, frequency, gain, gain, pan, voice});
    return mNotes.back();
}

void Song::compose(const Section& section, int bar) {
    addPad(section, bar);
    if (drumsPlay(bar)) {
        addDrums(section, bar);
        addBass(section, bar);
    }
    addLead(section, bar);
}

void Song::addPad(const Section& section, int bar) {
    static const double kPans[3] = {-0.5, 0.0, 0.5};
    const Chord& chord = chordAt(bar);
    const double from = padLevel(bar) * kPadGain, to = padLevel(bar + 1) * kPadGain;
    // A chord held over several bars of a section is one long note, not a new
    // attack every bar.
    if (bar > section.firstBar && &chordAt(bar - 1) == &chord) {
        for (size_t i = mPadFrom; i < mPadFrom + 3; ++i) {
            mNotes[i].length += Plan::kSecondsPerBar;
            mNotes[i].gainEnd = to;
        }
        return;
    }
    mPadFrom = mNotes.size();
    for (int i = 0; i < 3; ++i)
        add(bar * Plan::kBeatsPerBar, Plan::kBeatsPerBar, midiToHz(chord.notes[i]), from, kPans[i],
            Voice::Pad)
            .gainEnd = to;
}

void Song::addDrums(const Section& section, int bar) {
    const double b0 = bar * Plan::kBeatsPerBar;
    const bool kick = bar >= Plan::firstBarOf(AccentKind::KickIn);
    const bool last = bar == section.endBar() - 1;
    switch (section.kind) {
    case SectionKind::Intro:
    case SectionKind::Break:
        return;
    case SectionKind::Build: {
        const double rise = 0.5 + 0.5 * (bar - section.firstBar) / section.bars;
        for (int eighth = 0; eighth < 8; ++eighth)
            add(b0 + eighth * 0.5, 0.2, 0.0, rise * (eighth % 2 ? 0.32 : 0.22), 0.3, Voice::Hat);
        for (int beat = 0; kick && beat < 4; ++beat)
            add(b0 + beat, 1.0, 0.0, 0.95, 0.0, Voice::Kick);
        // A snare roll that swells into the drop.
        for (int sixteenth = 0; last && sixteenth < 16; ++sixteenth)
            add(b0 + sixteenth * 0.25, 0.25, 0.0, 0.12 + 0.035 * sixteenth, -0.1, Voice::Snare);
        return;
    }
    case SectionKind::Interlude:
        // Half time: the snare on beat 3 only, the kick before it, light hats.
        add(b0, 1.0, 0.0, 0.95, 0.0, Voice::Kick);
        add(b0 + 1.5, 1.0, 0.0, 0.7, 0.0, Voice::Kick);
        add(b0 + 2, 0.6, 0.0, 0.6, -0.1, Voice::Snare);
        for (int eighth = 0; eighth < 8; ++eighth)
            add(b0 + eighth * 0.5, 0.2, 0.0, eighth % 2 ? 0.14 : 0.2, 0.3, Voice::Hat);
        return;
    case SectionKind::Outro:
        for (int beat = 0; beat < 4; ++beat)
            add(b0 + beat, 1.0, 0.0, 0.85, 0.0, Voice::Kick);
        for (int eighth = 0; eighth < 8; ++eighth)
            add(b0 + eighth * 0.5, 0.2, 0.0, eighth % 2 ? 0.26 : 0.18, 0.3, Voice::Hat);
        return;
    default:
        break;
    }
    // The full beat of the drop, the crash and the climax.
    const bool dense = section.kind == SectionKind::Climax;
    for (int beat = 0; beat < 4; ++beat)
        add(b0 + beat, 1.0, 0.0, 0.95, 0.0, Voice::Kick);
    const int perBeat = dense ? 4 : 2;
    for (int i = 0; i < 4 * perBeat; ++i) {
        const bool offbeat = i % perBeat == perBeat / 2;
        add(b0 + i / static_cast<double>(perBeat), 0.2, 0.0, offbeat ? 0.32 : (dense ? 0.14 : 0.22), 0.3,
            Voice::Hat);
    }
    if (section.kind != SectionKind::Drop)
        for (int beat = 0; beat < 4; ++beat)
            add(b0 + beat + 0.5, 0.7, 0.0, 0.16, -0.35, Voice::OpenHat);
    if (last) {
        addFill(bar);
        return;
    }
    add(b0 + 1, 0.6, 0.0, 0.55, -0.1, Voice::Snare);
    add(b0 + 3, 0.6, 0.0, 0.55, -0.1, Voice::Snare);
    if (dense) {
        add(b0 + 1.75, 0.3, 0.0, 0.14, 0.15, Voice::Snare);
        add(b0 + 3.25, 0.3, 0.0, 0.12, 0.15, Voice::Snare);
    }
}

// The last bar of a full section: the snare on beat 2, then sixteenths to the end.
void Song::addFill(int bar) {
    const double b0 = bar * Plan::kBeatsPerBar;
    add(b0 + 1, 0.6, 0.0, 0.55, -0.1, Voice::Snare);
    for (int i = 0; i < 8; ++i)
        add(b0 + 2 + i * 0.25, 0.25, 0.0, 0.3 + 0.05 * i, -0.1 + 0.03 * i, Voice::Snare);
}

void Song::addBass(const Section& section, int bar) {
    const double b0 = bar * Plan::kBeatsPerBar;
    const int root = chordAt(bar).root;
    switch (section.kind) {
    case SectionKind::Intro:
    case SectionKind::Break:
        return;
    case SectionKind::Interlude:
        add(b0, 1.4, midiToHz(root), 0.55, 0.0, Voice::Bass);
        add(b0 + 1.5, 0.4, midiToHz(root + 12), 0.45, 0.0, Voice::Bass);
        add(b0 + 2, 1.9, midiToHz(root), 0.5, 0.0, Voice::Bass);
        return;
    default:
        break;
    }
    const double gain =
        section.kind == SectionKind::Build ? 0.3 + 0.2 * (bar - section.firstBar) / section.bars : 0.5;
    for (int eighth = 0; eighth < 8; ++eighth) {
        const int note = root + (eighth == 3 || eighth == 7 ? 12 : 0);
        add(b0 + eighth * 0.5, 0.42, midiToHz(note), gain, 0.0, Voice::Bass);
    }
    if (section.kind == SectionKind::Crash || section.kind == SectionKind::Climax) {
        const double growl = section.kind == SectionKind::Crash ? 0.42 : 0.3;
        for (int beat = 0; beat < 4; ++beat)
            add(b0 + beat, 0.85, midiToHz(root - 12), growl, 0.0, Voice::Growl);
    }
}

void Song::addLead(const Section& section, int bar) {
    const double b0 = bar * Plan::kBeatsPerBar;
    const Chord& chord = chordAt(bar);
    const auto phrase = [&](const int* steps, int octave, double gain, double pan) {
        for (int eighth = 0; eighth < 8; ++eighth)
            if (steps[eighth] >= 0)
                add(b0 + eighth * 0.5, 0.4, midiToHz(leadNote(chord, steps[eighth]) + 12 * octave), gain, pan,
                    Voice::Lead);
    };
    const auto sparse = [&](double gain) {
        const int* steps = kSparsePhrases[bar % 4];
        add(b0, 1.5, midiToHz(leadNote(chord, steps[0])), gain, 0.2, Voice::Lead);
        add(b0 + 2.5, 1.0, midiToHz(leadNote(chord, steps[1])), gain * 0.8, 0.2, Voice::Lead);
    };
    switch (section.kind) {
    case SectionKind::Drop:
        phrase(phraseFor(kPhrases, bar), 0, 0.27, 0.2);
        return;
    case SectionKind::Crash:
        phrase(phraseFor(kDrivingPhrases, bar), 0, 0.27, 0.2);
        return;
    case SectionKind::Climax:
        phrase(phraseFor(kPhrases, bar), 1, 0.22, 0.25);
        phrase(phraseFor(kPhrases, bar), 0, 0.13, -0.25);
        return;
    case SectionKind::Break:
        sparse(0.24);
        return;
    case SectionKind::Outro:
        if (drumsPlay(bar))
            sparse(0.18);
        return;
    default:
        return;
    }
}

void Song::addAccent(const Accent& accent) {
    const double beat = accent.bar * Plan::kBeatsPerBar + accent.beat;
    switch (accent.kind) {
    case AccentKind::Impact:
        add(beat, 7.0, 0.0, 1.3, 0.0, Voice::Impact);
        return;
    case AccentKind::RiserEnd: {
        const double beats = Plan::kRiserBars * Plan::kBeatsPerBar;
        add(beat - beats, beats, 0.0, 1.0, 0.0, Voice::Riser);
        add(beat, 5.0, 0.0, 0.7, -0.2, Voice::Cymbal);
        return;
    }
    case AccentKind::Jump:
        add(beat, 0.36, midiToHz(chordAt(accent.bar).root + 48), 0.8, 0.35, Voice::Blip);
        return;
    case AccentKind::KickIn:
    case AccentKind::DrumsOut:
        return; // the drums follow these themselves
    }
}

std::vector<float> Song::render(int sampleRate) const {
    const size_t frames = static_cast<size_t>(lengthSeconds() * sampleRate);
    const std::vector<float> duck = duckUnderImpacts(frames, sampleRate);
    std::vector<double> mix(frames * 2, 0.0), send(frames, 0.0);
    for (size_t i = 0; i < mNotes.size(); ++i) {
        const Note& n = mNotes[i];
        VoiceState state{0x9e3779b9u ^ static_cast<unsigned>(i * 2654435761u),
                         static_cast<double>(sampleRate)};
        const size_t first = static_cast<size_t>(n.start * sampleRate);
        const size_t count = static_cast<size_t>((n.length + voiceTail(n.voice)) * sampleRate);
        const double left = std::sqrt(0.5 * (1.0 - n.pan)), right = std::sqrt(0.5 * (1.0 + n.pan));
        const double echo = voiceEcho(n.voice) * 0.5 * (left + right);
        const bool ducks = n.voice != Voice::Impact;
        for (size_t k = 0; k < count && first + k < frames; ++k) {
            const double t = static_cast<double>(k) / sampleRate;
            const double gain = n.gain + (n.gainEnd - n.gain) * std::min(1.0, t / n.length);
            const double s = voiceSample(n, t, state) * gain * (ducks ? duck[first + k] : 1.0f);
            mix[(first + k) * 2] += s * left;
            mix[(first + k) * 2 + 1] += s * right;
            send[first + k] += s * echo;
        }
    }
    addEcho(send, mix, sampleRate);
    removeOffset(mix, sampleRate);
    double peak = 1e-9;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    const double scale = 0.85 / peak;
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

} // namespace Music
