// What one repaint of the HUD canvases costs. The editing HUD repaints only when
// events arrive, and stops drawing rows a little below its band, so a timeline of
// thousands of expanded effects should cost about what a screenful costs. The
// reference is clearing the 512 x 512 canvas once (1 MiB), measured in the same run.
#include "am.h"
#include "script.h"
#include "tn_events.h"
#include "tn_hud.h"
#include "tn_minihud.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A folder with a 6 x 8 font of framed boxes and a small logo, made once.
const std::string& assetFolder() {
    static const std::string folder = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "bench_tolvenhark_hud/").string();
        std::filesystem::create_directories(path);
        std::vector<unsigned char> font = {'Y', 'B', 'F', '!', 6, 8};
        font.resize(6 + 32 * 6 * 8, 0);
        long n = 0;
        for (int g = 0; g < 256; ++g)
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 6; ++c, ++n)
                    if (g > 32 && c < 4 && (r == 0 || r == 7 || c == 0 || c == 3))
                        font[6 + n / 8] |= static_cast<unsigned char>(0x80 >> (n % 8));
        std::ofstream(path + "tolvenhark.font", std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        AM::Image logo(new AM::ImageObject());
        logo->resize(100, 20);
        std::memset(logo->getWriteData(), 0x80, 100 * 20 * 4);
        AM::ArchiveManager archives;
        archives.addArchive(path);
        archives.writeImage("tolvenhark_logo.png", logo);
        return path;
    }();
    return folder;
}

class Timeline {
public:
    explicit Timeline(int effects) {
        for (int i = 0; i < effects; ++i) {
            const float start = static_cast<float>(i % 50);
            Script::Effect* effect = Script::addEffect(engine.effects, "fx", start, start + 20.0f);
            for (int t = 0; t < 4; ++t)
                Script::addTrigger(effect, "new", "", static_cast<float>(t), 3, 0.5f);
            Script::addSpline(effect, "new", "smooth",
                              {{0.0f, 0.0f}, {4.0f, 1.0f}, {8.0f, 0.0f}, {12.0f, 1.0f}, {16.0f, 0.0f}});
        }
    }
    Script::ScriptEngine engine;
};

void BM_EditingHudRepaint(benchmark::State& state) {
    AM::ArchiveManager archives;
    archives.addArchive(assetFolder());
    Timeline timeline(static_cast<int>(state.range(0)));
    Tolvenhark::HUD hud(archives);
    hud.setScriptEngine(&timeline.engine);
    for (Tolvenhark::EffectStatus& status : hud.mEffectStatus)
        status.expanded = true;
    Tolvenhark::Events events;
    events.append(Tolvenhark::Events::timeEntry(25.0f, 0.0f, 60.0f));
    for (auto _ : state) {
        hud.processEvents(events);
        benchmark::DoNotOptimize(hud.mData[512 * 100 + 200]);
    }
    state.SetLabel(std::to_string(state.range(0)) + " expanded effects");
}
BENCHMARK(BM_EditingHudRepaint)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_MiniHudRepaint(benchmark::State& state) {
    AM::ArchiveManager archives;
    archives.addArchive(assetFolder());
    Tolvenhark::MiniHUD hud(archives);
    Tolvenhark::Events events;
    events.append(Tolvenhark::Events::timeEntry(75.5f, 0.0f, 59.6f));
    for (auto _ : state) {
        hud.processEvents(events);
        benchmark::DoNotOptimize(hud.mData[100]);
    }
}
BENCHMARK(BM_MiniHudRepaint)->Unit(benchmark::kMicrosecond);

// Reference: one clear of a canvas the size of the editing HUD's.
void BM_ReferenceClearCanvas(benchmark::State& state) {
    std::vector<std::uint32_t> canvas(512 * 512);
    for (auto _ : state) {
        std::memset(canvas.data(), 0, canvas.size() * 4);
        benchmark::DoNotOptimize(canvas.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512 * 4);
}
BENCHMARK(BM_ReferenceClearCanvas)->Unit(benchmark::kMicrosecond);

} // namespace
