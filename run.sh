#!/usr/bin/env bash
# Builds the game in release mode and runs the headless runner with its defaults. The
# runner needs none of the test libraries, so this build leaves the tests out. Standard
# output carries only the runner's: the build's own output goes to a log file, named on
# standard error when the build fails. HM_BUILD_DIR runs the runner of another build
# folder, as it is configured (the runner checks use their own).
set -euo pipefail
cd "$(dirname "$0")"
build=${HM_BUILD_DIR:-build/release}
mkdir -p "$build"
log="$build/run-build.log"
runner="$build/apps/hollowmere/hollowmere"
[ -x "$runner" ] || echo "run.sh: building the game in $build (its output goes to $log)" >&2
if ! {
  ./cmake/deps.sh
  if [ -z "${HM_BUILD_DIR:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF
  fi
  cmake --build "$build" --target hollowmere -j "${HM_JOBS:-$(nproc)}"
} >"$log" 2>&1; then
  echo "run.sh: the build failed; its output is in $log" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
exec "$runner" "$@"
