#!/usr/bin/env bash
# Builds the game in release mode and runs the headless runner with its defaults. The
# runner needs none of the test libraries, so this build leaves the tests out.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target hollowmere -j "$(nproc)"
exec ./build/release/apps/hollowmere/hollowmere "$@"
