#!/usr/bin/env bash
# Screenshots of the parts-list window, docked in the main window and free
# beside it, saved to docs/screenshots/. Needs a build (release by default,
# BUILD=build/debug for another) and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build/release}
exe=$build/src/zelquist
tool=$build/src/zelquist-partslist

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A small list as an ERP script would hand it over.
{
    printf 'no.\tPartNo\tType\tDesignation\tID1\tID2\tStroke\tRemarks\tCustPartNo\tPU\tLink\tUseLink\tRowColour\n'
    printf '4\t8100554\tKGTZ-GF-10-10-P-A\tGuided cylinder\tKGTZ-GF-10-10-P-A\t\t\tStation 3\t\t1\t\t0\tclWhite\n'
    printf '2\t10859\tKDHC-63-250-PPVA-S6\tStandard cylinder\tKDHC-63-250-PPVA-S6\t\t250\t\t\t1\t\t0\tclWhite\n'
    printf '10\t536256\tKRNU-10-25-P-A\tRod clevis\tKRNU-10-25-P-A\t\t\tspare parts\t\t10\t\t0\t$00F0F7FF\n'
    printf '1\t564212\tVTRAL-18-P-U\tValve terminal\tVTRAL-18-P-U\t\t\t\t\t1\t\t0\tclSilver\n'
} >"$work/list.tsv"
"$tool" build "$work/list.tsv" "$work/list.ZL+"
stream=$(base64 -w0 "$work/list.ZL+")

shoot() { # file, placement settings
  local config
  config=$(mktemp -d)
  mkdir -p "$config/Norix"
  printf 'LastPartNo=s:8100554\nLastID1=s:KGTZ-GF-10-10-P-A\nWindowWidth=i:1100\nWindowHeight=i:760\nWindowPositionLeft=i:0\nWindowPositionTop=i:0\nLastUpdateChecked=b:AAAAAAAA8EA=\nNewStylePartsList=s:1\nPartsListStream1=b:%s\nPartsList1=s:Machine 7\n%s' \
    "$stream" "$2" >"$config/Norix/Zelquor.ini"
  XDG_CONFIG_HOME=$config LANG=en_GB.UTF-8 \
    xvfb-run -a -s "-screen 0 1800x960x24" "$exe" --screenshot "$PWD/docs/screenshots/$1" 2>/dev/null
  rm -rf "$config"
}

shoot partslist-docked.png $'PL_INTEGRATED=s:1\n'
shoot partslist-free.png $'PL_INTEGRATED=s:0\nPL_RIGHT=s:1\nShow_ClipBoard=s:1\nClpBrdWidth=i:680\nClpBrdHeight=i:420\n'
echo "Saved docs/screenshots/partslist-*.png"
