#pragma once
// Sound synthesis and encoding: mono buffers of floats at one sample rate,
// encoded as MP3 (LAME), OGG (Vorbis) or WAV by the file's name.
#include <string>
#include <vector>

namespace contentgen {

constexpr int kRate = 22050;
using Samples = std::vector<float>;

std::string encodeMp3(const Samples& s);
std::string encodeOgg(const Samples& s);
std::string encodeWav(const Samples& s);
// By the extension of path.
std::string encodeFor(const std::string& path, const Samples& s);

} // namespace contentgen
