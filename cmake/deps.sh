#!/usr/bin/env bash
# Installs the Debian packages the build needs; skipped when all are present.
set -euo pipefail
PKGS=(g++ cmake ninja-build pkg-config python3
      libgtest-dev libgmock-dev libbenchmark-dev
      protobuf-compiler libprotobuf-dev nlohmann-json3-dev
      libcurl4-openssl-dev libasio-dev libcpp-httplib-dev
      liblzma-dev libssl-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
