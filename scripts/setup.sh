#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tessaline needs,
# skipping those that are already present so a second run costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  juce-modules-source
  libasound2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libfreetype-dev libfontconfig1-dev libgl-dev libpng-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # Real hosts for the plug-in checks, and a display for the Standalone.
  ardour jackd2 jalv lilv-utils xvfb
  # Real X input events for the editor's real-window checks, and the window
  # manager they run under a second time.
  xdotool openbox
  # The formatter of scripts/format.sh; its version fixes the layout.
  clang-format-19
)
# Further packages that only some runs need (the fuzz build's clang), as one
# blank-separated list in the environment.
read -r -a extra_packages <<< "${TESSALINE_EXTRA_PACKAGES:-}"
packages+=("${extra_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  [ -z "$p" ] && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo -E); fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
