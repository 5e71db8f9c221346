/*
 * Turns a buffer of interleaved stereo floats into a complete Ogg Vorbis stream in memory. Samples
 * go in slices through libvorbis analysis, which yields packets; libogg gathers the packets into
 * pages, and the pages' bytes are appended to the caller's vector. One encoder object holds the
 * library state for one stream, and its calls must run in order: a successful start, any number of
 * writes, then one finish.
 */
#include "mu_oggwriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace Music {
namespace {

constexpr int kChannels = 2;
constexpr int kSerial = 0x51d3;
constexpr size_t kFramesPerWrite = 4096;

// The libvorbis encoder's state, torn down in reverse order on every way out.
class Encoder {
public:
    Encoder() {
        vorbis_info_init(&mInfo);
        vorbis_comment_init(&mComment);
    }
    ~Encoder() {
        // After a refused start the stream, block and analysis state were never set up, so only
        // the info and the comment are cleared.
        if (mStarted) {
            ogg_stream_clear(&mStream);
            vorbis_block_clear(&mBlock);
            vorbis_dsp_clear(&mDsp);
        }
        vorbis_comment_clear(&mComment);
        vorbis_info_clear(&mInfo);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool start(int sampleRate, float quality, const std::string& title, std::vector<unsigned char>& out) {
        if (vorbis_encode_init_vbr(&mInfo, kChannels, sampleRate, quality) != 0)
            return false;
        vorbis_comment_add_tag(&mComment, "TITLE", title.c_str());
        vorbis_analysis_init(&mDsp, &mInfo);
        vorbis_block_init(&mDsp, &mBlock);
        ogg_stream_init(&mStream, kSerial);
        mStarted = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&mDsp, &mComment, &header, &comments, &codebooks);
        ogg_stream_packetin(&mStream, &header);
        ogg_stream_packetin(&mStream, &comments);
        ogg_stream_packetin(&mStream, &codebooks);
        ogg_page page;
        // Flushing instead of waiting for full pages ends the headers' last page here, since
        // Vorbis wants the audio to begin on a fresh page.
        while (ogg_stream_flush(&mStream, &page) != 0)
            append(page, out);
        return true;
    }

    void write(const float* interleaved, size_t frames, std::vector<unsigned char>& out) {
        // libvorbis takes one array per channel: the right sample of frame 3 comes from index 3 *
        // 2 + 1 = 7.
        float** buffer = vorbis_analysis_buffer(&mDsp, static_cast<int>(frames));
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < kChannels; ++c)
                buffer[c][f] = interleaved[f * kChannels + c];
        vorbis_analysis_wrote(&mDsp, static_cast<int>(frames));
        drain(out);
    }

    void finish(std::vector<unsigned char>& out) {
        // A count of zero tells libvorbis that the input has ended, so it releases the samples it
        // still holds and marks the last packet.
        vorbis_analysis_wrote(&mDsp, 0);
        drain(out);
    }

private:
    static void append(const ogg_page& page, std::vector<unsigned char>& out) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    void drain(std::vector<unsigned char>& out) {
        // Samples too few for a block stay in the analysis state until the next write or the
        // finish.
        while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1) {
            vorbis_analysis(&mBlock, nullptr);
            vorbis_bitrate_addblock(&mBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&mDsp, &packet) == 1) {
                ogg_stream_packetin(&mStream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&mStream, &page) != 0)
                    append(page, out);
            }
        }
        ogg_page page;
        // Until the last packet is in, a part-filled page stays in the stream to take more.
        if (ogg_stream_eos(&mStream))
            while (ogg_stream_flush(&mStream, &page) != 0)
                append(page, out);
    }

    vorbis_info mInfo;
    vorbis_comment mComment;
    vorbis_dsp_state mDsp{};
    vorbis_block mBlock{};
    ogg_stream_state mStream{};
    bool mStarted = false;
};

} // namespace

bool encodeOggVorbis(const std::vector<float>& interleaved, int sampleRate, float quality,
                     const std::string& title, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    Encoder encoder;
    if (!encoder.start(sampleRate, quality, title, out)) {
        error = "the Vorbis encoder refuses these settings";
        return false;
    }
    const size_t frames = interleaved.size() / kChannels;
    for (size_t done = 0; done < frames;) {
        // The last slice may be short: 10000 frames go as 4096, 4096 and 1808.
        size_t n = std::min(kFramesPerWrite, frames - done);
        encoder.write(interleaved.data() + done * kChannels, n, out);
        done += n;
    }
    encoder.finish(out);
    return true;
}

} // namespace Music
