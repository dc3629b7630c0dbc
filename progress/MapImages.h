#pragma once

#include <string>
#include <vector>

/// The pictures of each map section (1..7), in the order the map preloads
/// them before a move and releases them after one.
namespace MapImages {
/// Section number 1..7; an empty list for any other number.
const std::vector<std::string>& forSection(int section);
}  // namespace MapImages
