#!/usr/bin/env bash
# Builds Zelquist (installing missing Debian packages first) and starts it.
# Without a display it starts the program on Xvfb, saves a screenshot of the
# main window to build/screenshot.png and exits.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

exe=build/release/src/zelquist
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi

shot="$PWD/build/screenshot.png"
rm -f "$shot"
xvfb-run -a -s "-screen 0 1280x960x24" "$exe" --screenshot "$shot" "$@"
if [ ! -s "$shot" ]; then
  echo "The program did not save a screenshot." >&2
  exit 1
fi
echo "No display found: the program ran on Xvfb; screenshot saved to $shot"
