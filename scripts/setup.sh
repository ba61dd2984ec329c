#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures
# and builds into ./build (or $BUILD_DIR). Used by run.sh and test.sh.
# SANITIZE=1 makes the build with AddressSanitizer and UndefinedBehaviorSanitizer
# (and without the benchmarks), for a build folder of its own such as build-asan.
# TEST_TIMEOUT=<seconds> sets each test's time limit in that build (without it
# the build keeps the limit it has: 600 s, 900 s with the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-multimedia-dev libgl1-mesa-dev zlib1g-dev
          libcurl4-openssl-dev libssl-dev gstreamer1.0-plugins-good xvfb xauth adwaita-icon-theme qt6-translations-l10n fonts-dejavu-core)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installerar: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

BUILD_DIR="${BUILD_DIR:-build}"
if [ "${SANITIZE:-0}" = 1 ]; then
  CONFIG=(-DCMAKE_BUILD_TYPE=Debug -DORBELUNE_SANITIZE=ON -DORBELUNE_BENCH=OFF)
else
  # Line tables only: backtraces keep file and line, and the build takes a
  # quarter less time than with full debug information.
  CONFIG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DORBELUNE_SANITIZE=OFF)
fi
if [ -n "${TEST_TIMEOUT:-}" ]; then
  CONFIG+=("-DORBELUNE_TEST_TIMEOUT=$TEST_TIMEOUT")
fi
cmake -S . -B "$BUILD_DIR" -G Ninja "${CONFIG[@]}" > /dev/null
# With Ninja, CMake 3.25 does not rerun moc's scan when a header with Q_OBJECT
# joins a globbed target; dropping the stamps makes the scan run (it is cheap).
find "$BUILD_DIR" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"
