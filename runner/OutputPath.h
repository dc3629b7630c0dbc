#pragma once

#include <string>

namespace runner {

/// Where the driver may write a file it was told to write. The driver is a
/// local tool and writing where it is told is its job, but a typo or a
/// hostile script must not turn it into a way to overwrite any file the user
/// (often root, in CI) can write.
///
/// Allowed: a path whose name ends in `extension` (".png", ".log"), naming
/// a new file or an existing regular file that already is such a file (for
/// ".png", one that starts with the PNG signature). `allowAnyNewName` also
/// takes a new file of any name (the log may go to "run.txt" the first time).
/// False with a reason otherwise.
bool checkOutputPath(const std::string& path, const std::string& extension, bool allowAnyNewName,
                     std::string& error);

/// A temporary name in the same folder as path, for writing and then
/// renaming into place, so a reader never sees half a file and a symbolic
/// link at path is replaced, not followed.
std::string temporaryBeside(const std::string& path);

}  // namespace runner
