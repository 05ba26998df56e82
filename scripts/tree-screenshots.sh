#!/usr/bin/env bash
# Screenshots of the catalogue tree beside the result list, with a user's
# groups and a filter list in the data folder, saved to docs/screenshots/:
# tree.png in English, tree-rtl.png in Arabic (right to left) with the tree
# opened at a product's group.
# Needs a build (release by default, BUILD=build/debug for another) and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program reads its user data files from beside itself.
cp "$build/src/zelquist" "$build/src/deployment.ini" "$work/"
printf '[Settings]\r\nColor=$00D77800\r\n[TreeNodes]\r\nWorkshop stock\r\n1=Cylinders\r\n1.1=Station 3\r\n2=Valves\r\n[1.1]\r\n181537\r\n72774\r\n' \
  >"$work/AdditionalTreeNodes.txt"
printf '[Settings]\r\nFilterDescriptionShort=Stock\r\nFilterDescriptionLong=In stock\r\nColor=$0080FFFF\r\nColorBack=$00503000\r\n[PartNumbers]\r\n181537\r\n72774\r\n578430\r\n' \
  >"$work/ProductFilter1.txt"

# shoot FILE EXTRA-SETTINGS [PROGRAM-ARGUMENTS...]
shoot() {
  local file=$1 extra=$2
  shift 2
  local config
  config=$(mktemp -d)
  mkdir -p "$config/Norix"
  printf 'LastPartNo=s:181537\nProductRange=i:2\nOutdatedProducts=i:1\nWindowWidth=i:1280\nWindowHeight=i:800\nWindowPositionLeft=i:0\nWindowPositionTop=i:0\nLastUpdateChecked=b:AAAAAAAA8EA=\n%b' \
    "$extra" >"$config/Norix/Zelquor.ini"
  XDG_CONFIG_HOME=$config LANG=en_GB.UTF-8 \
    xvfb-run -a -s "-screen 0 1400x900x24" "$work/zelquist" --screenshot "$PWD/docs/screenshots/$file" "$@" 2>/dev/null
  rm -rf "$config"
  echo "Saved docs/screenshots/$file"
}

shoot tree.png ''
# Language row 0 is Arabic; the search opens the tree at the product's group.
shoot tree-rtl.png 'OverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:0\n' --search 181537
