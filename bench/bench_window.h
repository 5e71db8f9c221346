#ifndef BENCH_WINDOW_H
#define BENCH_WINDOW_H

// The one 800 x 600 window a benchmark program draws in, opened on first use
// and kept until the program ends. A virtual X server that has just started
// refuses a connection now and then: that is the machine's failure, not the
// code's, so the opening is tried again a few times before it throws.

#include "tn_device_sdl3d.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace BenchWindow {

inline Tolvenhark::DeviceSDL3D* window(const char* title) {
    static std::unique_ptr<Tolvenhark::DeviceSDL3D> device;
    for (int attempt = 0; !device; ++attempt) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::unique_ptr<Tolvenhark::DeviceSDL3D> opened(new Tolvenhark::DeviceSDL3D());
        try {
            opened->open(title, 800, 600, false);
            device = std::move(opened);
        } catch (const std::exception& error) {
            if (attempt == 9 || std::string(error.what()).find("X11 display") == std::string::npos)
                throw;
            usleep(200 * 1000);
        }
    }
    return device.get();
}

} // namespace BenchWindow

#endif
