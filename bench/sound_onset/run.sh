#!/usr/bin/env bash
# Runs the sound-onset benchmark against a private sound server.
#   bench/sound_onset/run.sh BUILD_DIR [PLAYS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: $0 BUILD_DIR [PLAYS]}
exec "$here/../../tests/fixtures/pulse-server.sh" run "$build/bench/sound_onset/sound_onset" "${2:-20}"
