#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the headless run need.
# Only missing packages are installed; nothing happens when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The SVG plug-ins draw the bundled tool-button pictures.
  libqt6svg6
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  libpugixml-dev libssl-dev zlib1g-dev libcpp-httplib-dev libqrencode-dev
  # The QR code tests read the images back.
  zbar-tools
  xvfb xauth xclip x11-utils fonts-dejavu-core fonts-ipafont-gothic
  # A window manager and its remote controls for the window-placement test.
  openbox xdotool wmctrl
  # Packaging: icons, man pages, the package itself and the checks of its files.
  librsvg2-bin help2man dpkg-dev file desktop-file-utils appstream shared-mime-info libxml2-utils python3
  lintian
  # The basket page test loads the page in a real browser and clicks its button.
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
