#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test; the dispatcher's thread tests, the save's job runner and the download
# suites (HTTP thread, URL check thread, updater) also run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/deps.sh
jobs=${HM_JOBS:-$(nproc)}  # HM_JOBS caps the parallel build and test jobs
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=address >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread -DHM_TSAN_ONLY=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target platform_tests framework_tests download_tests net_tests
# The job runner, the dispatcher, the downloads and the server client's socket, codec
# and loopback suites.
tsan_suites='LatestJob|Loom|HttpAsyDownload|DownloadContent|FileDownload|URLVerifier|AssetBundleDownloader|Compress|DownloadCache|Updater'
tsan_suites+='|ClientSocket|ConnectionMessageHandler|BodyScan|NetworkProtocolMap|NetworkMessageManager|C2S_Command|LoginRoad'
(cd build/tsan && ctest --output-on-failure -j "$jobs" --timeout 300 -R "^(${tsan_suites})\.")
