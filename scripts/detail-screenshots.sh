#!/usr/bin/env bash
# Screenshots of the detail view for four kinds of product, with pictures
# served by the stand-in web service, saved to docs/screenshots/.
# Needs a release build (scripts/run.sh makes one) and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=build/release/src/zelquist
service=build/release/tools/zelquist-service/zelquist-service
port=${ZELQUIST_DEMO_PORT:-8480}
"$service" --port "$port" >/dev/null 2>&1 &
service_pid=$!
trap 'kill $service_pid 2>/dev/null || true' EXIT
sleep 0.5

deployment=$(mktemp)
sed "s/8480/$port/g" tools/zelquist-service/demo-deployment.ini >"$deployment"

shoot() { # file part-number search-text length
  local config
  config=$(mktemp -d)
  mkdir -p "$config/Norix"
  printf 'LastPartNo=s:%s\nLastID1=s:%s\nLastX=s:%s\nOutdatedProducts=i:1\nWindowWidth=i:1100\nWindowHeight=i:720\nLastUpdateChecked=b:AAAAAAAA8EA=\n' \
    "$2" "$3" "$4" >"$config/Norix/Zelquor.ini"
  XDG_CONFIG_HOME=$config LANG=en_GB.UTF-8 ZELQUIST_DEPLOYMENT=$deployment \
    xvfb-run -a -s "-screen 0 1280x960x24" "$exe" --screenshot "$PWD/docs/screenshots/$1" 2>/dev/null
  rm -rf "$config"
}

shoot detail-ordinary.png 8100554 KGTZ-GF-10-10-P-A ""
shoot detail-variable-length.png 10859 KDHC-63-250-PPVA-S6 250
shoot detail-configurable.png 564212 VTRAL-18-P-U ""
shoot detail-discontinued.png 8061094 KLBC-125-320-PQVA-N3 ""
rm -f "$deployment"
echo "Saved docs/screenshots/detail-*.png"
