/*
 * Turns a text into lists of key=value pairs and hands them over line by line as it parses, so
 * records above a malformed line have already reached the callback when the exception is thrown.
 */
#include "tools/levelgen/KeyValueLines.h"

#include <sstream>
#include <stdexcept>

namespace levelgen {

void forEachKeyValueLine(const std::string& text, const std::string& sourceName,
                         const std::function<void(const std::string& where, const KeyValues& entries)>& each)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string where = sourceName + ":" + std::to_string(lineNumber);
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        KeyValues entries;
        std::string word;
        while (words >> word) {
            // The first '=' splits the word: a=b=c gives key a with value b=c, and a= gives an
            // empty value, while =b is refused for its empty key.
            const auto eq = word.find('=');
            if (eq == std::string::npos || eq == 0) {
                throw std::runtime_error(where + ": expected key=value, found '" + word + "'");
            }
            entries.push_back({word.substr(0, eq), word.substr(eq + 1)});
        }
        if (!entries.empty()) {
            each(where, entries);
        }
    }
}

} // namespace levelgen
