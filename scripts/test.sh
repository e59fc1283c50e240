#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer (a build folder of its
# own, SANITIZE_BUILD_DIR) and runs the unit and headless tests there. The real runs stay
# in the first build: they pass under the sanitizers too, but spend their time waiting on
# real clocks, not in our code. SANITIZE=0 leaves the second build out.
set -euo pipefail
# Everything the tests need is installed below, so a service that does not start is a
# failure here, not a skip.
export CI=${CI:-true}
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
build=${BUILD_DIR:-$top/build}
BUILD_DIR=$build bash "$top/scripts/build.sh" -DCE_WERROR=ON
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)

if [ "${SANITIZE:-1}" != 0 ]; then
  sanitize_build=${SANITIZE_BUILD_DIR:-$top/build-sanitize}
  BUILD_DIR=$sanitize_build bash "$top/scripts/build.sh" -DCE_WERROR=ON -DCE_SANITIZE=address,undefined
  # A sanitizer's report ends the process with its own code, never one a test expects.
  cd "$sanitize_build"
  ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$(nproc)" --timeout 600 -L '^(unit|headless)$'
fi
