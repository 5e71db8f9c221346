/*
 * Builds the known tone that the sound tests play, packs it as WAV, Ogg Vorbis or MP3, and
 * measures where decoded output lies in it. signalAt is the single source: renderSignal samples it
 * for the encoders and locate samples it again as the reference, so no stored audio is needed. The
 * phase tables behind signalAt are filled once per channel and shared by later calls. The Ogg and
 * MP3 encoders return an empty buffer when their library refuses the settings. A static object
 * also settles the audio driver before main starts.
 */
#include "support_signal.h"

#include <vorbis/vorbisenc.h>
#if SND_TEST_HAVE_LAME
#include <lame/lame.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace SoundTest {

namespace {

const double kSegment = 0.01;
const double kDuration = 30.0;
const double kTwoPi = 6.283185307179586;

// The multiplier shares no factor with 97, so 97 segments in a row get 97 different left
// frequencies, from 300 to 2700 Hz. Segment 0 has 300 Hz and segment 1 has 300 + 62 * 25 = 1850
// Hz. The right channel follows its own sequence, from 400 to 2160 Hz.
double frequency(int channel, long segment) {
    if (channel == 0)
        return 300.0 + static_cast<double>((segment * 7919) % 97) * 25.0;
    return 400.0 + static_cast<double>((segment * 104729) % 89) * 20.0;
}

// Phase at the start of each segment, so that the tone is continuous.
const std::vector<double>& segmentPhases(int channel) {
    // Filled on first use and kept for the whole run. channel indexes the array directly, so it
    // must be 0 or 1.
    static std::vector<double> phases[2];
    std::vector<double>& p = phases[channel];
    if (p.empty()) {
        // 30 s hold 3000 segments, and t = 30.0 itself falls into segment 3000, so at least 3001
        // entries are needed; this makes 3002.
        const long count = static_cast<long>(kDuration / kSegment) + 2;
        p.resize(count);
        double phase = 0.0;
        for (long k = 0; k < count; ++k) {
            p[k] = phase;
            // Segment 0 makes 3 whole turns in its 10 ms, so segment 1 starts where segment 0 did;
            // 1850 Hz then makes 18.5 turns and segment 2 starts half a turn further. fmod keeps
            // the sum small, so sin stays precise.
            phase = std::fmod(phase + kTwoPi * frequency(channel, k) * kSegment, kTwoPi);
        }
    }
    return p;
}

// Low byte first, as RIFF wants: 0x1234 becomes 34 12. put32 relies on this and writes its low
// half first.
void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, unsigned long v) {
    put16(b, v & 0xFFFF);
    put16(b, (v >> 16) & 0xFFFF);
}

} // namespace

float signalAt(int channel, double t) {
    // Also keeps the segment index inside the phase table, and gives locate silence where its
    // search reaches before frame 0.
    if (t < 0.0 || t > kDuration)
        return 0.0f;
    const long segment = static_cast<long>(std::floor(t / kSegment));
    const double phase =
        segmentPhases(channel)[segment] + kTwoPi * frequency(channel, segment) * (t - segment * kSegment);
    return static_cast<float>((channel == 0 ? 0.5 : 0.3) * std::sin(phase));
}

std::vector<float> renderSignal(int rate, double seconds, int channels) {
    // Rounded, because the product may land just under a whole number and a plain cast would then
    // drop a frame.
    const long frames = static_cast<long>(std::lround(seconds * rate));
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = signalAt(c, static_cast<double>(i) / rate);
    return out;
}

// Writes a 44-byte header, then the samples. Tests patch it by offset, so the layout must hold:
// format tag at 20, data chunk at 36, its size at 40, samples from 44. Samples must lie in -1 to
// 1, since larger ones wrap in the integer formats.
Bytes encodeWav(const std::vector<float>& samples, int rate, int channels, int bits) {
    const bool isFloat = bits < 0;
    const int bytesPerSample = (isFloat ? -bits : bits) / 8;
    const unsigned long dataBytes = samples.size() * bytesPerSample;
    Bytes b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    // WAV's format tags: 1 is integer PCM, 3 is IEEE float.
    put16(b, isFloat ? 3 : 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, static_cast<unsigned long>(rate) * channels * bytesPerSample);
    put16(b, channels * bytesPerSample);
    put16(b, bytesPerSample * 8);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (float s : samples) {
        if (isFloat && bytesPerSample == 4) {
            unsigned char raw[4];
            std::memcpy(raw, &s, 4);
            b.insert(b.end(), raw, raw + 4);
        } else if (isFloat) {
            const double d = s;
            unsigned char raw[8];
            std::memcpy(raw, &d, 8);
            b.insert(b.end(), raw, raw + 8);
        } else if (bytesPerSample == 1) {
            // 8-bit WAV is unsigned around 128: 0 becomes 128, 1 becomes 255 and -1 becomes 1.
            b.push_back(static_cast<unsigned char>(std::lround(s * 127.0) + 128));
        } else if (bytesPerSample == 2) {
            put16(b, static_cast<unsigned>(static_cast<int>(std::lround(s * 32767.0))) & 0xFFFF);
        } else if (bytesPerSample == 3) {
            const long v = std::lround(s * 8388607.0);
            b.push_back(v & 0xFF);
            b.push_back((v >> 8) & 0xFF);
            b.push_back((v >> 16) & 0xFF);
        } else {
            put32(b, static_cast<unsigned long>(std::lround(s * 2147483000.0)));
        }
    }
    return b;
}

Bytes encodeOgg(const std::vector<float>& samples, int rate, int channels, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return Bytes();
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 4711);

    Bytes out;
    ogg_page og;
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    // flush, unlike pageout, closes a page that is not full, so the audio begins on a fresh page
    // after the three headers, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&os, &og) != 0) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    }

    const long frames = static_cast<long>(samples.size() / channels);
    const long chunk = 4096;
    long at = 0;
    bool more = true;
    // 10000 frames go in as 4096, 4096, 1808 and then 0. The empty last round is needed to drain
    // the blocks that the encoder still holds; empty input goes straight to it.
    while (more) {
        const long n = frames - at < chunk ? frames - at : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(at + i) * channels + c];
            at += n;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n)); // 0 marks the end
        more = n > 0;
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    // The page points into the stream's own memory, so it is copied before the
                    // next call on the stream.
                    out.insert(out.end(), og.header, og.header + og.header_len);
                    out.insert(out.end(), og.body, og.body + og.body_len);
                }
            }
        }
    }
    while (ogg_stream_flush(&os, &og) != 0) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    }
    // vorbis_info goes last, because the dsp state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

Bytes encodeMp3(const std::vector<float>& samples, int rate, int channels, int kbps) {
#if SND_TEST_HAVE_LAME
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1); // the header that states delay and padding
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return Bytes();
    }
    const int frames = static_cast<int>(samples.size() / channels);
    std::vector<float> left(frames), right(frames);
    for (int i = 0; i < frames; ++i) {
        // LAME's float input uses the 16-bit scale, not -1 to 1. For mono, channels - 1 is 0, so
        // both arrays get the same sample.
        left[i] = samples[i * channels] * 32767.0f;
        right[i] = samples[i * channels + (channels - 1)] * 32767.0f;
    }
    // 1.25 * frames + 7200 is LAME's bound for one encode call; the rest leaves room for the flush
    // that follows it.
    Bytes out(static_cast<size_t>(1.25 * frames + 7200) + 65536);
    int n = lame_encode_buffer_float(lame, left.data(), right.data(), frames, out.data(),
                                     static_cast<int>(out.size()));
    int total = n > 0 ? n : 0;
    n = lame_encode_flush(lame, out.data() + total, static_cast<int>(out.size()) - total);
    total += n > 0 ? n : 0;
    out.resize(total);
    // The header frame at the start is rewritten with the delay and length.
    unsigned char tag[2880];
    // Comes after the flush, when the total length is known, and before lame_close frees the
    // encoder.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagSize > 0 && tagSize <= out.size())
        std::memcpy(out.data(), tag, tagSize);
    lame_close(lame);
    return out;
#else
    (void)samples;
    (void)rate;
    (void)channels;
    (void)kbps;
    return Bytes();
#endif
}

Match locate(const std::vector<short>& delivered, long expectedFrame, long maxLag) {
    const long n = static_cast<long>(delivered.size() / 2);
    std::vector<double> d(n);
    double dNorm = 0.0;
    for (long i = 0; i < n; ++i) {
        d[i] = delivered[2 * i] / 32768.0;
        dNorm += d[i] * d[i];
    }
    // With n = 3 and maxLag = 2 the reference has 7 frames: lag -2 is compared with frames 0 to 2,
    // lag 2 with frames 4 to 6.
    const long span = n + 2 * maxLag;
    std::vector<double> ref(span);
    for (long i = 0; i < span; ++i)
        ref[i] = signalAt(0, static_cast<double>(expectedFrame - maxLag + i) / 44100.0);

    // -2 is below any correlation, so the first lag is taken. Equal scores do not replace it:
    // silent input scores 0 at each lag and reports -maxLag.
    Match best = {0, -2.0};
    double refNorm = 0.0;
    for (long i = 0; i < n; ++i)
        refNorm += ref[i] * ref[i];
    for (long lag = -maxLag; lag <= maxLag; ++lag) {
        const long start = lag + maxLag;
        if (lag > -maxLag) {
            // Slides the energy sum by one frame instead of adding up n squares again: the new
            // last frame comes in, the old first one goes out.
            refNorm += ref[start + n - 1] * ref[start + n - 1] - ref[start - 1] * ref[start - 1];
        }
        double dot = 0.0;
        for (long i = 0; i < n; ++i)
            dot += d[i] * ref[start + i];
        // Dividing by both norms takes the volume out. The small floor keeps the root real when
        // the reference is silent or rounding in the running sum leaves it at or below 0.
        const double denom = std::sqrt(dNorm * (refNorm > 0 ? refNorm : 1e-30));
        const double similarity = denom > 0 ? dot / denom : 0.0;
        if (similarity > best.similarity)
            best = {lag, similarity};
    }
    return best;
}

int peak(const std::vector<short>& samples) {
    int p = 0;
    // abs works on an int here, so -32768 counts as 32768 instead of overflowing a short.
    for (short s : samples)
        p = std::abs(s) > p ? std::abs(s) : p;
    return p;
}

// length may be less than bytes.size(), to cut a file short, but not more. A length of 0 still
// allocates one byte, while size stays 0.
ExactBuffer::ExactBuffer(const Bytes& bytes, size_t length)
    : data(new unsigned char[length ? length : 1]), size(length) {
    if (length > 0)
        std::memcpy(data, bytes.data(), length);
}

ExactBuffer::~ExactBuffer() {
    delete[] data;
}

} // namespace SoundTest

namespace {

// The tests play through SDL's dummy driver; a run that names no driver gets
// it, one that names another keeps its choice.
struct DummyAudioDriver {
    DummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
} gDummyAudioDriver;

} // namespace
