// The soundtrack's plan: its tempo, its sections and the accents in it, as
// constants. The song is composed from this plan and the timeline script places
// its triggers from it, so the music and the picture cannot disagree about when
// anything happens. Bars count from 0; a bar is four beats.
// Ownership: plain constant data. Failure: none; a plan that leaves a bar
// uncovered, or holds an accent outside the piece, does not compile.
#pragma once

namespace Music {

// What a section sounds like; the song composes each kind in its own way.
enum class SectionKind {
    Intro,     // pads alone swelling in, no drums
    Build,     // hats and bass come in, the kick later, a sweep into the drop
    Drop,      // the full beat with the lead
    Break,     // no drums: pads and a sparse lead
    Crash,     // the full beat, heavier: a second, distorted bass under it
    Interlude, // half-time drums, with a bright blip on every jump
    Climax,    // the densest part: the lead an octave up, sixteenth hats
    Outro,     // the drums stop at the drums-out, the pads fade to silence
};

struct Section {
    SectionKind kind;
    const char* name;
    int firstBar;
    int bars;
    constexpr int endBar() const { return firstBar + bars; }
};

enum class AccentKind {
    Impact,   // a deep boom under a long cymbal wash
    RiserEnd, // a cymbal atop a rising noise sweep that began kRiserBars earlier
    Jump,     // a short bright blip that leaps up an octave
    KickIn,   // the kick drum starts
    DrumsOut, // the drums stop
};

struct Accent {
    AccentKind kind;
    int bar;
    int beat; // 0 to 3 within the bar
};

namespace Plan {

constexpr double kBeatsPerMinute = 120.0;
constexpr int kBeatsPerBar = 4;
constexpr double kSecondsPerBeat = 60.0 / kBeatsPerMinute;
constexpr double kSecondsPerBar = kBeatsPerBar * kSecondsPerBeat;
constexpr int kBars = 88;
// The release of the last notes after the last bar, silent at its end.
constexpr double kTailSeconds = 2.0;
constexpr double kLengthSeconds = kBars * kSecondsPerBar + kTailSeconds;
constexpr int kRiserBars = 2;

// The seconds in the comments follow from the bars at 2 s a bar.
constexpr Section kSections[] = {
    {SectionKind::Intro, "intro", 0, 8},          // 0 s
    {SectionKind::Build, "build", 8, 8},          // 16 s
    {SectionKind::Drop, "drop", 16, 16},          // 32 s
    {SectionKind::Break, "break", 32, 8},         // 64 s
    {SectionKind::Crash, "crash", 40, 16},        // 80 s
    {SectionKind::Interlude, "interlude", 56, 8}, // 112 s
    {SectionKind::Climax, "climax", 64, 16},      // 128 s
    {SectionKind::Outro, "outro", 80, 8},         // 160 s, to 176 s and the tail to 178 s
};

// In the order of time.
constexpr Accent kAccents[] = {
    {AccentKind::Impact, 6, 0},    // 12 s: the logo's change
    {AccentKind::KickIn, 12, 0},   // 24 s
    {AccentKind::RiserEnd, 16, 0}, // 32 s: the sweep from 28 s into the drop
    {AccentKind::RiserEnd, 40, 0}, // 80 s: the sweep from 76 s out of the break
    {AccentKind::Impact, 40, 0},   // 80 s: the tiles shatter
    {AccentKind::Impact, 48, 0},   // 96 s: and shatter again
    {AccentKind::Jump, 56, 0},     // 112 s: the picture strip's hops
    {AccentKind::Jump, 58, 0},     // 116 s
    {AccentKind::Jump, 60, 0},     // 120 s
    {AccentKind::Jump, 62, 0},     // 124 s
    {AccentKind::Impact, 64, 0},   // 128 s
    {AccentKind::Impact, 72, 0},   // 144 s
    {AccentKind::DrumsOut, 84, 0}, // 168 s
};

constexpr double seconds(int bar, double beat = 0.0) {
    return (bar * kBeatsPerBar + beat) * kSecondsPerBeat;
}
constexpr double seconds(const Accent& accent) {
    return seconds(accent.bar, accent.beat);
}

// The section that holds a bar of the piece (the last one past its end).
constexpr const Section& sectionAt(int bar) {
    for (const Section& s : kSections)
        if (bar < s.endBar())
            return s;
    return kSections[sizeof(kSections) / sizeof(kSections[0]) - 1];
}

// The bar of the first accent of a kind, or kBars when the piece has none.
constexpr int firstBarOf(AccentKind kind) {
    for (const Accent& a : kAccents)
        if (a.kind == kind)
            return a.bar;
    return kBars;
}

constexpr bool sectionsCoverThePiece() {
    int next = 0;
    for (const Section& s : kSections) {
        if (s.firstBar != next || s.bars <= 0)
            return false;
        next = s.endBar();
    }
    return next == kBars;
}

constexpr bool accentsLieInOrderInThePiece() {
    double last = 0.0;
    for (const Accent& a : kAccents) {
        const bool fits = a.bar >= 0 && a.bar < kBars && a.beat >= 0 && a.beat < kBeatsPerBar;
        const bool riserFits = a.kind != AccentKind::RiserEnd || a.bar >= kRiserBars;
        if (!fits || !riserFits || seconds(a) < last)
            return false;
        last = seconds(a);
    }
    return true;
}

static_assert(sectionsCoverThePiece(), "the sections must follow one another over every bar");
static_assert(accentsLieInOrderInThePiece(), "the accents must lie in the piece, in the order of time");

} // namespace Plan
} // namespace Music
