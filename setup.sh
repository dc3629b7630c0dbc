#!/usr/bin/env bash
# One script for a fresh machine: installs the Debian packages the build and
# the tests need (only those missing), configures, builds, and then plays the
# game or runs every test.
#   ./setup.sh play    build and start the game in a window
#   ./setup.sh test    build and run every test
#   ./setup.sh build   build only
#   ./setup.sh bench   build and run the benchmarks
#   ./setup.sh sanitize  the whole suite and 20 bot games under AddressSanitizer
#                        and UndefinedBehaviorSanitizer (build-asan/)
#   ./setup.sh fuzz [S]  every fuzz target for S seconds (default 30; build-fuzz/)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libtinyxml2-dev rapidjson-dev libsqlite3-dev libpng-dev libdeflate-dev libfreetype-dev
  libcairo2-dev libbox2d-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libogg-dev libmp3lame-dev
  fonts-dejavu-core fonts-freefont-ttf
  default-jdk-headless xvfb xauth valgrind
  clang libclang-rt-14-dev
  libsfml-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

BUILD_DIR=${BUILD_DIR:-build}
build() {
  install_missing
  local gen=()
  command -v ninja >/dev/null && [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && gen=(-G Ninja)
  cmake -S . -B "$BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

case "${1:-build}" in
  play)
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display here: run the headless driver instead, e.g. printf '%s\n' '{\"op\":\"advance\",\"seconds\":3}' '{\"op\":\"scene\"}' | $BUILD_DIR/bubble --headless --store /tmp/try.db"
      exit 1
    fi
    # The game starts on its title; another start can be given after
    # "play" (e.g. --level 41).
    exec "$BUILD_DIR/bubble" "${@:2}"
    ;;
  test)
    build
    cd "$BUILD_DIR"
    ctest --output-on-failure -j "$(nproc)" "${@:2}"
    ;;
  bench)
    build
    # The SFML peer needs an X display; without one, a virtual one.
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
      exec xvfb-run -a -s "-screen 0 1024x1400x24" "$BUILD_DIR/bubble_bench" "${@:2}"
    fi
    exec "$BUILD_DIR/bubble_bench" "${@:2}"
    ;;
  build)
    build
    ;;
  sanitize)
    # Its own build folder: the sanitizers change every object.
    BUILD_DIR=build-asan CMAKE_ARGS="-DBUBBLE_SANITIZE=address,undefined -DBUBBLE_WERROR=ON ${CMAKE_ARGS:-}" build
    (cd build-asan && ctest --output-on-failure -j "$(nproc)" --timeout 900)
    # Bot games over the whole level range; any sanitizer report ends the
    # game with an error, and the run fails.
    scratch=$(mktemp -d /tmp/bubble-sanitize-XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan.supp"
    levels="1 15 29 44 58 73 87 102 116 131 145 160 174 189 203 223 232 247 261 280"
    printf '%s\n' $levels | xargs -P "$(nproc)" -I{} sh -c \
      'build-asan/bubble --headless --level {} --seed 11 --bot --store "$0/{}.db" > "$0/{}.out" 2> "$0/{}.err" || { echo "sanitize: level {} failed"; tail -30 "$0/{}.err"; exit 1; }' "$scratch"
    echo "sanitize: 20 bot games clean"
    ;;
  fuzz)
    install_missing
    exec fuzz/run.sh "${2:-30}"
    ;;
  *)
    echo "usage: $0 play|test|build|bench|sanitize|fuzz" >&2
    exit 2
    ;;
esac
