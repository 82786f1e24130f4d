#!/usr/bin/env bash
# Sets up the machine, builds the plug-in, installs the VST3 into ~/.vst3 and
# the LV2 into ~/.lv2, and starts the Standalone. Without a display it starts
# under xvfb-run, so it runs headless too.
#   scripts/run.sh               release build in build-release/
#   scripts/run.sh --no-start    build and install only
# Environment: TESSALINE_BUILD_DIR (build folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

start=1
case "${1:-}" in
  --no-start) start=0 ;;
  "") ;;
  *) echo "usage: $0 [--no-start]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"

export CCACHE_SLOPPINESS=time_macros
build="${TESSALINE_BUILD_DIR:-$root/build-release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tessaline_core_All

artefacts="$build/tessaline_core_artefacts/Release"
install_bundle() {  # install_bundle BUNDLE FOLDER: replaces an older copy whole
  mkdir -p "$2"
  rm -rf "${2:?}/$(basename "$1")"
  cp -R "$1" "$2/"
  echo "installed $2/$(basename "$1")"
}
install_bundle "$artefacts/VST3/Tessaline.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Tessaline.lv2" "$HOME/.lv2"

[ "$start" -eq 1 ] || exit 0
standalone="$artefacts/Standalone/Tessaline"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$standalone"
fi
echo "no display: starting the Standalone under xvfb-run (Ctrl-C ends it)"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$standalone"
