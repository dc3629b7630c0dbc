// The sanitizer runtimes' default options, compiled into every program of a
// sanitizer build: the tests, the programs they start, the bot games and the
// tools all run with the project's suppressions whatever their environment.
// A variable set by hand (ASAN_OPTIONS and the rest) still adds to these.
#ifndef BUBBLE_SOURCE_ROOT
#error "BUBBLE_SOURCE_ROOT names the source tree, where the suppression files are"
#endif

extern "C" {

// Leaks are checked; a report ends the program with an error.
const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }

const char* __lsan_default_options() {
    return "suppressions=" BUBBLE_SOURCE_ROOT "/tests/lsan.supp:print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" BUBBLE_SOURCE_ROOT "/tests/ubsan.supp";
}

const char* __tsan_default_options() {
    return "halt_on_error=1:suppressions=" BUBBLE_SOURCE_ROOT "/tests/tsan.supp";
}

}  // extern "C"
