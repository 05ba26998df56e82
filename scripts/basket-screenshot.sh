#!/usr/bin/env bash
# The basket page of a small parts list as Chromium shows it, saved to
# docs/screenshots/basket-page.png. Needs a build (release by default,
# BUILD=build/debug for another) and Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build/release}
tool=$build/src/zelquist-partslist

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    printf 'no.\tPartNo\tType\tDesignation\tID1\tID2\tStroke\tRemarks\tCustPartNo\tPU\tLink\tUseLink\tRowColour\n'
    printf '4\t8100554\tKGTZ-GF-10-10-P-A\tGuided cylinder\tKGTZ-GF-10-10-P-A\t\t\tStation 3\t\t1\t\t0\tclWhite\n'
    printf '2\t10859\tKDHC-63-250-PPVA-S6\tStandard cylinder\tKDHC-63-250-PPVA-S6\t\t250\t\t\t1\t\t0\tclWhite\n'
    printf '10\t536256\tKRNU-10-25-P-A\tRod clevis\tKRNU-10-25-P-A\t\t\tspare parts\t\t10\t\t0\t$00F0F7FF\n'
    printf '1\t564212\tVTRAL-18-P-U\tValve terminal\tVTRAL-18-P-U\t\t\t\t\t1\t\t0\tclSilver\n'
} >"$work/list.tsv"
"$tool" build "$work/list.tsv" "$work/Machine 7.ZL+"
printf '[Hosts]\nWeb=shop.example.com\n' >"$work/deployment.ini"
ZELQUIST_DEPLOYMENT="$work/deployment.ini" "$tool" basket "$work/Machine 7.ZL+" "$work/Export.html"

sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox) # Chromium's sandbox refuses root
chromium --headless=new "${sandbox[@]}" --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size=1200,700 --screenshot="$PWD/docs/screenshots/basket-page.png" "file://$work/Export.html" 2>/dev/null
echo "Saved docs/screenshots/basket-page.png"
