#pragma once
// Encodes interleaved float stereo as an Ogg Vorbis stream in memory, with a
// fixed stream serial so the same samples always give the same bytes.
#include <string>
#include <vector>

namespace Music {

// Returns false (with a reason in error) when the encoder refuses the settings.
bool encodeOggVorbis(const std::vector<float>& interleaved, int sampleRate, float quality,
                     const std::string& title, std::vector<unsigned char>& out, std::string& error);

} // namespace Music
