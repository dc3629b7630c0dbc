// Placeholder until the desktop window lands.
#include "runner/Desktop.h"

#include <cstdio>

namespace runner {

int runDesktop(const Options&) {
    std::fprintf(stderr, "bubble: the desktop window is not built yet; run `bubble --headless` instead\n");
    return 1;
}

}  // namespace runner
