#!/usr/bin/env bash
# Sets up the machine, configures, builds and runs every test.
#   scripts/test.sh            plain build in build/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="${TESSALINE_BUILD_DIR:-$root/build}"
export CCACHE_SLOPPINESS=time_macros
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

# Every test runs with HOME in a fresh temporary folder, so no test can reach
# the user's real settings folder.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
