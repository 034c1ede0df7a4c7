#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test; the dispatcher's thread tests also run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/deps.sh
jobs=${HM_JOBS:-$(nproc)}  # HM_JOBS caps the parallel build and test jobs
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=address >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread -DHM_TSAN_ONLY=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target framework_tests
(cd build/tsan && ctest --output-on-failure -j "$jobs" -R '^Loom\.')
# The server client's socket, codec and loopback suites.
cmake --build build/tsan -j "$jobs" --target net_tests
(cd build/tsan && ctest --output-on-failure -j "$jobs" --timeout 120 \
  -R '^(ClientSocket|ConnectionMessageHandler|NetworkProtocolMap|NetworkMessageManager|C2S_Command|LoginRoad)\.')
