#!/usr/bin/env bash
# One script for a fresh machine: installs the Debian packages the build and
# the tests need (only those missing), configures, builds, and then plays the
# game or runs every test.
#   ./setup.sh play    build and start the game in a window
#   ./setup.sh test    build and run every test
#   ./setup.sh build   build only
#   ./setup.sh bench   build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libtinyxml2-dev rapidjson-dev libsqlite3-dev libpng-dev libfreetype-dev
  libcairo2-dev libbox2d-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libogg-dev libmp3lame-dev
  fonts-dejavu-core fonts-freefont-ttf
  default-jdk-headless xvfb xauth valgrind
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
  *)
    echo "usage: $0 play|test|build|bench" >&2
    exit 2
    ;;
esac
