#ifndef AM_TESTS_SUPPORT_AM_H
#define AM_TESTS_SUPPORT_AM_H

#include <functional>
#include <string>
#include <vector>

namespace amtest {

typedef std::vector<unsigned char> Bytes;

// A fresh folder under the test output folder, removed again by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // The folder with a trailing "/", ready to be an archive prefix.
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + name; }

private:
    std::string mPath;
};

void writeBytes(const std::string& path, const Bytes& bytes);
void writeText(const std::string& path, const std::string& text);
Bytes readBytes(const std::string& path);
bool fileExists(const std::string& path);
// Runs a shell command; returns its exit status.
int run(const std::string& command);
std::string quote(const std::string& text);
// The message of the AM::Exception that action throws, or "<nothing thrown>".
std::string messageOf(const std::function<void()>& action);

// A PNG written by libpng itself, with any colour type and depth. `samples` holds
// the rows as libpng wants them (big-endian for 16 bits).
Bytes makePng(int width, int height, int colorType, int bitDepth, const Bytes& samples,
              bool interlaced = false, bool withTrns = false);
// A JPEG made by cjpeg from a PPM (3 channels) or PGM (1 channel) of the given samples.
Bytes makeJpeg(const ScratchDir& dir, int width, int height, int channels, const Bytes& samples,
               const std::string& options);

} // namespace amtest

#endif
