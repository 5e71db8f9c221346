#ifndef DEMOEFFECTS_H
#define DEMOEFFECTS_H

#include <cstddef>
#include <vector>

namespace Tolvenhark {
class Base;
class Effect;
} // namespace Tolvenhark

// One object of every effect the demo plays, each bound to its name in the
// runner's timeline: the entry point and the benchmarks that time the staged
// demo play the very same set. Made after Base::load (the scene players need
// its OpenGL window), destroyed last-made first while that window still lives.
class DemoEffects {
public:
    // The read archives and the screenshot folder, as seen from the stage's bin/
    // folder the program is started from; before Base::load.
    static void addArchives(Tolvenhark::Base& base);

    explicit DemoEffects(Tolvenhark::Base& base);
    ~DemoEffects();
    DemoEffects(const DemoEffects&) = delete;
    DemoEffects& operator=(const DemoEffects&) = delete;

private:
    template <class T, class... Args> T* make(Args&&... args);
    void destroyAll() noexcept;

    static const size_t kMaxEffects = 34;
    std::vector<Tolvenhark::Effect*> mEffects;
};

#endif
