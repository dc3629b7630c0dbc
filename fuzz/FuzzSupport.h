#pragma once
// Shared set-up of the fuzz targets: the engine with the null renderer and
// a scratch content root of its own, made once per process.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Brings the engine up once (null renderer, log kept out of the way), and
/// at every call drains the autorelease pool of the previous input.
void setUpEngine();
/// A folder that is the first content root; files written here are found
/// by the names the readers take.
const std::string& scratchRoot();
/// Writes bytes to scratchRoot()/name.
void writeScratch(const std::string& name, const std::string& bytes);
/// The fuzzer's input as text.
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
