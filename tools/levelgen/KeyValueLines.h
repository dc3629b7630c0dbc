#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace levelgen {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

/// Reads the designers' text files of the generator: one record a line of
/// key=value words, '#' starting a comment, blank lines skipped. Calls back
/// with "source:line" and the line's pairs in order; a word without '=' is
/// refused with std::runtime_error naming its line.
void forEachKeyValueLine(const std::string& text, const std::string& sourceName,
                         const std::function<void(const std::string& where, const KeyValues& entries)>& line);

} // namespace levelgen
