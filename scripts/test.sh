#!/usr/bin/env bash
# Builds Orbelune and runs the whole test suite headless, twice: the normal
# build (./build, or $BUILD_DIR), then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (./build-asan, or $ASAN_BUILD_DIR), where a use
# after free or undefined behaviour fails the test that causes it.
# SANITIZE=0 leaves the second run out. Both halves run even when the first
# fails, so one red test does not hide what the sanitizer finds; the command
# fails if either did. The tests pin their fonts themselves (tests/fonts.conf).
set -uo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

phase() { echo "== $1 ($(date +%T))"; }

# One half: build into $1 (with SANITIZE=$2), then run its tests with a
# time-out of $3 seconds each. The limit is built into the tests themselves
# (each test's TIMEOUT property, which ctest puts before its --timeout), so a
# plain ctest in that folder keeps it too. Prints what it ends with and
# returns 0 for green.
half() {
  local dir="$1" sanitize="$2" timeout="$3" label="$4"
  phase "Bygger ($label)"
  if ! BUILD_DIR="$dir" SANITIZE="$sanitize" TEST_TIMEOUT="$timeout" bash scripts/setup.sh; then
    result="bygget misslyckades"
    return 1
  fi
  phase "Testar ($label)"
  if ! ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"; then
    result="tester misslyckades"
    return 1
  fi
  result="grönt"
}

status=0
result=""
half "${BUILD_DIR:-build}" 0 600 "vanligt bygge" || status=1
summary="vanligt bygge: $result"

if [ "${SANITIZE:-1}" != 0 ]; then
  half "${ASAN_BUILD_DIR:-build-asan}" 1 900 "AddressSanitizer och UndefinedBehaviorSanitizer" || status=1
  summary="$summary; sanitizerbygge: $result"
else
  summary="$summary; sanitizerbygge: inte kört (SANITIZE=0)"
fi
phase "Klart"
echo "Resultat: $summary"
exit "$status"
