#!/usr/bin/env bash
# zelquist-find with the user data of a data folder: a customer's number finds
# the product it names, the restricted list hides the rest, and --no-user-data
# searches the catalogue alone. An installed copy reads the user's and the
# site's data folders.
set -uo pipefail
find="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
expect() { # description, pattern, arguments...
    local what="$1" pattern="$2"
    shift 2
    local output
    output=$("$find" "$@" 2>&1)
    if ! grep -Eq "$pattern" <<<"$output"; then
        echo "FAILED: $what: $output" >&2
        failures=$((failures + 1))
    fi
}
printf '[Settings]\r\nShowFastType=1\r\n[Additional_SearchKey]\r\n99999017=564212;VTRAL-MINE;;;;;;;;\r\n' \
    > "$data/AdditionalSearchkey.txt"

expect "a customer number finds its product" $'^99999017\t564212\t' --data-folder "$data" --range ww 99999017
expect "the customer's variant is a row" $'^VTRAL-MINE\t564212\t' --data-folder "$data" --range ww VTRAL-MINE
expect "without user data the number is unknown" $'^99999017\tnot found' --no-user-data --range ww 99999017

printf '[VisiblePartNumbers]\r\n536256\r\n' > "$data/PartNumbers.txt"
expect "the restricted list keeps its products" $'^536256\t536256\t' --data-folder "$data" 536256
expect "the restricted list hides the others" $'^8100554\tnot found' --data-folder "$data" 8100554
expect "--data-folder needs a folder" 'needs a folder' --data-folder

# An installed copy (no deployment.ini beside it) reads the user's folder, then
# the site folders of $XDG_DATA_DIRS; a user's file wins over a site's of its
# name, and the program's own folder is not read.
mkdir -p "$data/installed" "$data/home/Norix/Zelquist" "$data/site/Norix/Zelquist"
cp "$find" "$data/installed/zelquist-find"
key() { printf '[Settings]\r\nShowFastType=1\r\n[Additional_SearchKey]\r\n99999017=564212;%s;;;;;;;;\r\n' "$1"; }
key VTRAL-SITE > "$data/site/Norix/Zelquist/AdditionalSearchkey.txt"
printf '[VisiblePartNumbers]\r\n536256\r\n564212\r\n' > "$data/site/Norix/Zelquist/PartNumbers.txt"
key VTRAL-PROGRAM > "$data/installed/AdditionalSearchkey-program.txt"
installed() {
    XDG_DATA_HOME="$data/home" XDG_DATA_DIRS="$data/missing:$data/site" "$data/installed/zelquist-find" "$@"
}
find=installed
expect "a site's key file is read" $'^99999017\t564212\tVTRAL-SITE\t' --range ww 99999017
expect "a site's restricted list is read" $'^8100554\tnot found' --range ww 8100554
key VTRAL-USER > "$data/home/Norix/Zelquist/AdditionalSearchkey.txt"
expect "the user's key file wins over the site's" $'^99999017\t564212\tVTRAL-USER\t' --range ww 99999017
expect "the site's restricted list still holds" $'^536256\t536256\t' --range ww 536256
[ "$failures" -eq 0 ] && echo "zelquist-find with user data: all checks passed"
exit $((failures > 0))
