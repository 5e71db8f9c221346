#include "snd_api.h"
#include "snd_decoder.h"
#include "snd_exception.h"
#include "snd_mp3decoder.h"
#include "snd_vorbisdecoder.h"
#include "snd_wavdecoder.h"

namespace Sound {

Decoder* openDecoder(const unsigned char* data, long long size, bool accurateMp3) {
    if (data == nullptr || size <= 0)
        throw Exception(SND_ERR_INVALID_PARAM, "no bytes to open");
    if (WavDecoder::looksLike(data, size))
        return new WavDecoder(data, size);
    if (VorbisDecoder::looksLike(data, size))
        return new VorbisDecoder(data, size);
    if (Mp3Decoder::looksLike(data, size))
        return new Mp3Decoder(data, size, accurateMp3);
    throw Exception(SND_ERR_UNKNOWN_FORMAT,
                    "its first bytes are no Ogg page, RIFF WAVE header, ID3 tag or MPEG frame");
}

} // namespace Sound
