#!/usr/bin/env bash
# Starts the program on a real X server (run under xvfb-run) and reads the
# title the window system got for the main window: exactly the product
# caption, with nothing appended. Its WM_CLASS class is the desktop entry's
# StartupWMClass, so that docks match the window to its launcher.
set -euo pipefail
exe=$1
work=$2
entry=$3
rm -rf "$work"
mkdir -p "$work"
mkdir -m 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
# No web service is reached: every host points at a closed loopback port.
printf '[Hosts]\nWeb=http://127.0.0.1:9\nWebChina=http://127.0.0.1:9\nFiles=http://127.0.0.1:9\n' > "$work/deployment.ini"
export ZELQUIST_DEPLOYMENT="$work/deployment.ini"

"$exe" > "$work/program.log" 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT

title=""
line=""
for _ in $(seq 1 200); do
    line=$(xwininfo -root -tree | grep '"8100554 - ' | head -n 1 || true)
    title=$(grep -o '"8100554 - [^"]*"' <<<"$line" || true)
    [ -n "$title" ] && break
    sleep 0.2
done
if [ -z "$title" ]; then
    echo "No main window showing the start product appeared" >&2
    xwininfo -root -tree >&2 || true
    exit 1
fi
expected='"8100554 - KGTZ-GF-10-10-P-A  compact cylinder, double-acting        "'
if [ "$title" != "$expected" ]; then
    echo "Window title: $title" >&2
    echo "expected:     $expected" >&2
    exit 1
fi
echo "Window title: $title"

# WM_CLASS = "instance", "class"
class=$(xprop -id "$(awk '{ print $1 }' <<<"$line")" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
startup=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [ -z "$class" ] || [ "$class" != "$startup" ]; then
    echo "WM_CLASS class '$class', the desktop entry's StartupWMClass '$startup'" >&2
    exit 1
fi
echo "WM_CLASS class: $class"
