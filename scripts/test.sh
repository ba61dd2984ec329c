#!/usr/bin/env bash
# Builds Orbelune and runs the whole test suite headless, twice: the normal
# build (./build, or $BUILD_DIR), then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (./build-asan, or $ASAN_BUILD_DIR), where a use
# after free or undefined behaviour fails the test that causes it.
# SANITIZE=0 leaves the second run out.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

phase() { echo "== $1 ($(date +%T))"; }

phase "Bygger"
bash scripts/setup.sh
phase "Testar"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$jobs" --timeout 600

if [ "${SANITIZE:-1}" != 0 ]; then
  phase "Bygger med AddressSanitizer och UndefinedBehaviorSanitizer"
  BUILD_DIR="${ASAN_BUILD_DIR:-build-asan}" SANITIZE=1 bash scripts/setup.sh
  phase "Testar med AddressSanitizer och UndefinedBehaviorSanitizer"
  ctest --test-dir "${ASAN_BUILD_DIR:-build-asan}" --output-on-failure --parallel "$jobs" --timeout 900
fi
phase "Klart"
