#!/usr/bin/env bash
# lintian's verdict on the Debian package of a build, pedantic tags and notes
# included: everything it says is shown, and any error fails.
# Arguments: the build folder, the lintian program.
set -uo pipefail
build="$1"
lintian="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" > "$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAILED: cpack did not build the package" >&2
    exit 1
fi
debs=("$scratch"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAILED: cpack wrote ${debs[*]}" >&2; exit 1; }
deb="${debs[0]}"
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes"

# Exit status 2 means tags at the --fail-on level, 1 lintian itself failing:
# a package it could not check has not passed.
"$lintian" --pedantic --display-info --tag-display-limit 0 --fail-on error "$deb" > "$scratch/lintian.log" 2>&1
status=$?
cat "$scratch/lintian.log"
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
    echo "FAILED: lintian did not run (exit status $status)" >&2
    exit 1
fi
if grep -q '^E: ' "$scratch/lintian.log" || [ "$status" -ne 0 ]; then
    echo "FAILED: lintian reports errors" >&2
    exit 1
fi
echo "lintian: no errors"
