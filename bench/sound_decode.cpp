// What the audio callback costs per format: each iteration mixes one second
// of a stream the way the device pulls it (1024 frames a call). The figure
// is "realtime", seconds of sound per second of CPU; the callback's share of
// one core is 100 / realtime percent. The 16-bit WAV at the mix rate is the
// reference: no decoding, no rate conversion.
#include "sound.h"
#include "support_signal.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace SoundTest;

namespace {

enum Kind { Wav44, Wav22, Ogg44, Mp344 };

Bytes material(Kind kind) {
    const double seconds = 20.0;
    switch (kind) {
    case Wav44:
        return encodeWav(renderSignal(44100, seconds, 2), 44100, 2, 16);
    case Wav22:
        return encodeWav(renderSignal(22050, seconds, 2), 22050, 2, 16);
    case Ogg44:
        return encodeOgg(renderSignal(44100, seconds, 2), 44100, 2, 0.5f);
    case Mp344:
        return encodeMp3(renderSignal(44100, seconds, 2), 44100, 2, 192);
    }
    return Bytes();
}

void BM_Callback(benchmark::State& state, Kind kind) {
    const Bytes bytes = material(kind);
    if (bytes.empty()) {
        state.SkipWithError("no encoder for this format");
        return;
    }
    if (!FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS)) {
        state.SkipWithError(FMOD_ErrorString(FSOUND_GetError()));
        return;
    }
    Sound::pauseDevice(true);
    FSOUND_STREAM* stream = FSOUND_Stream_Open(bytes.data(), FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0,
                                               static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        state.SkipWithError(Sound::getLastErrorDetail());
        FSOUND_Close();
        return;
    }
    FSOUND_Stream_Play(FSOUND_FREE, stream);
    std::vector<short> out(2 * 1024);
    int second = 0;
    for (auto _ : state) {
        if (FSOUND_Stream_GetTime(stream) > 18000) {
            state.PauseTiming();
            FSOUND_Stream_SetTime(stream, (second++ % 10) * 1000);
            state.ResumeTiming();
        }
        for (int call = 0; call < 44100 / 1024 + 1; ++call)
            Sound::mixFrames(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    const double audioSeconds = static_cast<double>(state.iterations()) * (44100 / 1024 + 1) * 1024 / 44100.0;
    state.counters["realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    FSOUND_Stream_Close(stream);
    FSOUND_Close();
}

BENCHMARK_CAPTURE(BM_Callback, wav16_44100_reference, Wav44)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Callback, ogg_44100, Ogg44)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Callback, mp3_44100, Mp344)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Callback, wav16_22050_resampled, Wav22)->Unit(benchmark::kMillisecond);

} // namespace
