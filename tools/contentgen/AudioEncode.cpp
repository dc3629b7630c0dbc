/*
 * Turns mono float samples into the bytes of a finished sound file held in a string, with
 * encodeFor() choosing the format from the end of the path. MP3 and WAV share one 16-bit
 * conversion, while Vorbis takes the floats as they are. The MP3 and Vorbis encoders set up their
 * library, feed it, drain what it still holds and free it within one call, so no state passes
 * between calls. Both abort if the library refuses the settings.
 */
#include "tools/contentgen/Audio.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace contentgen {

static std::vector<short> pcm16(const Samples& s)
{
    std::vector<short> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<short>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32000.0f));
    return out;
}

std::string encodeMp3(const Samples& s)
{
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "contentgen: the MP3 encoder does not start\n");
        std::abort();
    }
    std::vector<short> pcm = pcm16(s);
    // LAME's worst case is 1.25 bytes per sample plus 7200; the rest leaves room for the flush,
    // which writes into the same buffer. One second, 22050 samples, gets 27562 + 7200 + 16384 =
    // 51146 bytes.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buf.data(), static_cast<int>(buf.size()));
    int m = lame_encode_flush(gf, buf.data() + n, static_cast<int>(buf.size()) - n);
    lame_close(gf);
    return std::string(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(n + m));
}

std::string encodeOgg(const Samples& s)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.4f) != 0) {
        std::fprintf(stderr, "contentgen: the Vorbis encoder does not start\n");
        std::abort();
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed stream serial number keeps the file the same on every run.
    ogg_stream_init(&os, 0x0B0B1E5);
    std::string out;
    ogg_page og;
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    // Flushing forces the three header packets out now, because Vorbis audio has to begin on a new
    // page. The page points into the stream's own memory, so its bytes are copied before the next
    // call.
    while (ogg_stream_flush(&os, &og) != 0) {
        out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
        out.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    // Feeds up to 1024 samples a turn, then one empty write that tells Vorbis the input has ended.
    // 3000 samples go in as 1024, 1024, 952 and 0; empty input goes straight to the 0.
    while (!eos) {
        size_t n = std::min(chunk, s.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = s[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // A chunk may complete no block or several, so blocks, packets and pages are each drained
        // until none is left.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
                    out.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
        // After the empty write the loop must stop even if no finished page carried the end mark;
        // the flush below writes out what remains.
        if (n == 0)
            eos = eos || true;
    }
    while (ogg_stream_flush(&os, &og) != 0) {
        out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
        out.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// WAV fields are little-endian whatever the host: 22050 is 0x5622 and is written as 22 56 00 00.
static void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 255);
}

static void put16(std::string& s, uint16_t v)
{
    s += static_cast<char>(v & 255);
    s += static_cast<char>(v >> 8);
}

std::string encodeWav(const Samples& s)
{
    std::vector<short> pcm = pcm16(s);
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string w = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, then the samples. 1000 samples give 2000 data bytes and a size of 2036.
    put32(w, 36 + bytes);
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);
    put16(w, 1);
    put32(w, kRate);
    // Bytes per second: one channel of two-byte samples.
    put32(w, kRate * 2);
    put16(w, 2);
    put16(w, 16);
    w += "data";
    put32(w, bytes);
    for (short v : pcm)
        put16(w, static_cast<uint16_t>(v));
    return w;
}

std::string encodeFor(const std::string& path, const Samples& s)
{
    // The match is case-sensitive and needs something before the extension, so "A.OGG" and a bare
    // ".ogg" both fall through to MP3.
    auto ends = [&](const char* e) { return path.size() > 4 && path.compare(path.size() - 4, 4, e) == 0; };
    if (ends(".ogg"))
        return encodeOgg(s);
    if (ends(".wav"))
        return encodeWav(s);
    return encodeMp3(s);
}

} // namespace contentgen
