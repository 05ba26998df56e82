#!/usr/bin/env bash
# Starts the program again and again under openbox on an X server of its own
# (Xvfb) and closes it through the window manager, as a user does. The main
# window and the free parts-list window must come back where they were left,
# at the size they had: the stored left and top are those of the window as the
# user sees it, frame included. A stored size larger than the screen is shrunk
# onto the work area, and "stay on top" holds for both windows.
set -euo pipefail
exe=$1
work=$2
restarts=${3:-10}
rm -rf "$work"
mkdir -p "$work"
mkdir -m 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
printf '[Hosts]\nWeb=http://127.0.0.1:9\nWebChina=http://127.0.0.1:9\nFiles=http://127.0.0.1:9\n' > "$work/deployment.ini"
export ZELQUIST_DEPLOYMENT="$work/deployment.ini"
store="$XDG_CONFIG_HOME/Norix/Zelquor.ini"

fail() {
    echo "$*" >&2
    exit 1
}

# The server picks a free display itself: two servers started at once cannot take the same one.
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
wm=""
program=""
trap 'kill ${program:+"$program"} ${wm:+"$wm"} "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
unset XAUTHORITY

# A window manager that gives up at once (the server busy with other clients) gets two more tries.
for _ in 1 2 3; do
    openbox --sm-disable >> "$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 1 100); do
        wmctrl -m > /dev/null 2>&1 && break 2
        kill -0 "$wm" 2> /dev/null || break
        sleep 0.1
    done
    sleep 0.5
done
wmctrl -m > /dev/null 2>&1 || fail "openbox did not start: $(cat "$work/openbox.log")"

# The frame rectangle of a window as "left top width height": the client's
# place on the root window widened by the frame the window manager put round it.
frame_of() {
    local id=$1 x y w h extents l r t b
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p')
    w=$(xwininfo -id "$id" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
    h=$(xwininfo -id "$id" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<< "${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

stored() {
    sed -n "s/^$1=i://p" "$store"
}

# Starts the program and waits until both windows are up; sets main and parts.
start() {
    "$exe" >> "$work/program.log" 2>&1 &
    program=$!
    main=""
    parts=""
    for _ in $(seq 1 200); do
        main=$(xdotool search --all --onlyvisible --pid "$program" --name '^8100554 - ' 2>/dev/null | head -n 1 || true)
        [ -n "$main" ] && break
        sleep 0.1
    done
    [ -n "$main" ] || fail "No main window showing the start product appeared"
    # Until the window manager's answers to the placing have arrived: the same frames three reads running.
    local last="" same=0 now
    for _ in $(seq 1 50); do
        sleep 0.2
        main=$(xdotool search --all --onlyvisible --pid "$program" --name '^8100554 - ' 2>/dev/null | head -n 1 || true)
        parts=$(xdotool search --all --onlyvisible --pid "$program" --name ' - ' 2>/dev/null | grep -vx "${main:-none}" | head -n 1 || true)
        [ -n "$main" ] && [ -n "$parts" ] || continue
        now="$(frame_of "$main") $(frame_of "$parts")"
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 2 ] && break
        else
            same=0
            last=$now
        fi
    done
    [ -n "$main" ] || fail "The main window went away"
    [ -n "$parts" ] || fail "No free parts-list window appeared"
}

# Closes the main window through the window manager and waits for the exit.
stop() {
    wmctrl -i -c "$main"
    for _ in $(seq 1 100); do
        kill -0 "$program" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$program" 2> /dev/null && fail "The program did not end after its window was closed"
    wait "$program" || fail "The program ended with status $?"
    program=""
}

work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ' ' | cut -d, -f1-4 | tr , ' '
}

# Fails unless the frame "left top width height" lies within the work area.
check_inside() {
    local name=$1 l t w h al at aw ah
    read -r l t w h <<< "$2"
    read -r al at aw ah <<< "$(work_area)"
    if [ "$l" -lt "$al" ] || [ "$t" -lt "$at" ] || [ $((l + w)) -gt $((al + aw)) ] || [ $((t + h)) -gt $((at + ah)) ]; then
        fail "$name: frame $l,$t ${w}x$h is not within the work area $al,$at ${aw}x$ah"
    fi
}

mkdir -p "$(dirname "$store")"
# The main window starts with the defaults, the parts list as a free window.
cat > "$store" << 'EOF'
PL_INTEGRATED=i:0
PL_NONE=i:1
Show_ClipBoard=i:1
ClpBrdLeft=i:860
ClpBrdTop=i:150
ClpBrdWidth=i:400
ClpBrdHeight=i:300
EOF

first=""
for run in $(seq 1 "$restarts"); do
    start
    main_frame=$(frame_of "$main")
    parts_frame=$(frame_of "$parts")
    stop
    keys="$(stored WindowPositionLeft) $(stored WindowPositionTop) $(stored WindowWidth) $(stored WindowHeight)"
    keys="$keys $(stored ClpBrdLeft) $(stored ClpBrdTop) $(stored ClpBrdWidth) $(stored ClpBrdHeight)"
    echo "run $run: main frame $main_frame, parts-list frame $parts_frame, stored $keys"
    read -r ml mt _ _ <<< "$main_frame"
    read -r pl pt _ _ <<< "$parts_frame"
    [ "$ml $mt" = "100 100" ] || fail "run $run: the main window's frame is at $ml,$mt, not at the stored 100,100"
    [ "$pl $pt" = "860 150" ] || fail "run $run: the parts-list window's frame is at $pl,$pt, not at the stored 860,150"
    [ -z "$first" ] && first=$keys
    [ "$keys" = "$first" ] || fail "run $run: the stored places drifted from $first to $keys"
done
# The first start is 720 x 640 at 100,100: the default size, not one the layout forced wider.
[ "$first" = "100 100 720 640 860 150 400 300" ] || fail "stored $first, not what was started with"

# Larger than the screen: both windows are shrunk and moved onto the work area.
sed -i -e 's/^WindowWidth=.*/WindowWidth=i:1500/' -e 's/^WindowHeight=.*/WindowHeight=i:1400/' \
    -e 's/^ClpBrdWidth=.*/ClpBrdWidth=i:1500/' -e 's/^ClpBrdHeight=.*/ClpBrdHeight=i:1400/' "$store"
start
main_frame=$(frame_of "$main")
parts_frame=$(frame_of "$parts")
echo "oversized: main frame $main_frame, parts-list frame $parts_frame"
check_inside "main window" "$main_frame"
check_inside "parts-list window" "$parts_frame"
stop

# Stay on top: the window manager keeps both windows above others.
echo 'StayOnTopNew=i:1' >> "$store"
main_at="$(stored WindowPositionLeft) $(stored WindowPositionTop)"
parts_at="$(stored ClpBrdLeft) $(stored ClpBrdTop)"
start
read -r ml mt _ _ <<< "$(frame_of "$main")"
read -r pl pt _ _ <<< "$(frame_of "$parts")"
[ "$ml $mt" = "$main_at" ] || fail "on top, the main window's frame is at $ml,$mt, not at the stored $main_at"
[ "$pl $pt" = "$parts_at" ] || fail "on top, the parts-list window's frame is at $pl,$pt, not at the stored $parts_at"
for window in "$main" "$parts"; do
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE \
        || fail "window $(xdotool getwindowname "$window") is not kept above: $(xprop -id "$window" _NET_WM_STATE)"
done
stop
echo "no drift in $restarts starts; oversized windows fit; both windows stay on top"
