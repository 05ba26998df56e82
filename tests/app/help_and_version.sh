#!/usr/bin/env bash
# The command-line programs' --help and --version: the usage on standard output
# and exit 0, or "NAME VERSION", without a display and before any other work
# (a deployment file that is missing stops every program that reads one, but
# not these). A usage error still prints the usage, on standard error, with 2.
# `zelquist --version` also names the user data folders.
# Arguments: the version, then the programs.
set -uo pipefail
version="$1"
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
run() { # program, arguments...
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$@" > "$work/out" 2> "$work/err"
}

# The window program names its user data folders: a portable copy (deployment.ini
# beside it, as in the build tree) its own folder; an installed copy the user's
# folder and the site folders of $XDG_DATA_DIRS that exist, never its own.
check_data_folders() { # program
    local here
    here=$(cd "$(dirname "$1")" && pwd)
    ZELQUIST_DEPLOYMENT="$work/missing.ini" run "$1" --version
    grep -qx "User data folders: $here/ (written to)" "$work/out" ||
        fail "a portable zelquist --version does not name its own folder: $(cat "$work/out")"
    mkdir -p "$work/installed" "$work/site/Norix/Zelquist"
    cp "$1" "$work/installed/zelquist"
    XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="relative:$work/site:$work/none" \
        ZELQUIST_DEPLOYMENT="$work/missing.ini" run "$work/installed/zelquist" --version
    grep -qx "User data folders: $work/home/Norix/Zelquist/ (written to, made when needed), $work/site/Norix/Zelquist/" \
        "$work/out" || fail "an installed zelquist --version names other data folders: $(cat "$work/out")"
    rm -f "$work/installed/zelquist"
}

for program in "$@"; do
    name=$(basename "$program")
    # An argument that is an error, or a command that would start work, before the option.
    for arguments in "--help" "-h" "--frobnicate --help" "--port 1 --help"; do
        # shellcheck disable=SC2086
        ZELQUIST_DEPLOYMENT="$work/missing.ini" run "$program" $arguments
        status=$?
        [ "$status" -eq 0 ] || fail "$name $arguments exits $status: $(cat "$work/err")"
        head -n 1 "$work/out" | grep -q "^Usage: $name " || fail "$name $arguments: no usage on standard output"
        [ ! -s "$work/err" ] || fail "$name $arguments writes to standard error: $(cat "$work/err")"
    done
    ZELQUIST_DEPLOYMENT="$work/missing.ini" run "$program" --version
    status=$?
    [ "$status" -eq 0 ] || fail "$name --version exits $status"
    # The first line is the version; the window program adds the configuration it found.
    [ "$(head -n 1 "$work/out")" = "$name $version" ] || fail "$name --version prints '$(cat "$work/out")'"
    if [ "$name" = zelquist ]; then
        check_data_folders "$program"
    fi
    run "$program" --frobnicate
    status=$?
    [ "$status" -eq 2 ] || fail "$name --frobnicate exits $status, not 2"
    [ ! -s "$work/out" ] || fail "$name --frobnicate writes to standard output"
    grep -q "^Usage: $name " "$work/err" || fail "$name --frobnicate: no usage on standard error"
done
[ "$failures" -eq 0 ] && echo "--help and --version of $#: all checks passed"
exit $((failures > 0))
