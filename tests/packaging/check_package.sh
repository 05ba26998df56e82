#!/usr/bin/env bash
# The Debian package of a build: built with cpack, it holds the programs, the
# deployment values under /etc (a conffile), the desktop entry, metainfo,
# icons, file type and man pages, each valid, and the programs it installs
# run from where it puts them and read the deployment values it puts there.
# Arguments: the build folder, the version the programs print.
set -uo pipefail
build="$1"
version="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
id=example.norix.Zelquist
programs=(zelquist zelquist-find zelquist-admin zelquist-partslist zelquist-service xpac-pack)
deployment=etc/xdg/Norix/Zelquist/deployment.ini

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" > "$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack did not build the package"
    exit 1
fi
debs=("$scratch"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack wrote ${debs[*]}"; exit 1; }
deb="${debs[0]}"
grep -q "CMake Warning\|CPack Warning" "$scratch/cpack.log" && fail "cpack warns: $(grep -A3 Warning "$scratch/cpack.log")"

info=$(dpkg-deb --info "$deb")
grep -q '^ Package: zelquist$' <<<"$info" || fail "the package is not named zelquist"
grep -Eq '^ Depends: .*libqt6core6' <<<"$info" || fail "no Depends line naming Qt: $info"
dpkg-deb -e "$deb" "$scratch/control"
[ "$(cat "$scratch/control/conffiles" 2>/dev/null)" = "/$deployment" ] ||
    fail "the deployment values are not the conffile: $(cat "$scratch/control/conffiles" 2>&1)"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
expected=("$deployment" "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
          "usr/share/mime/packages/$id.xml" "usr/share/icons/hicolor/scalable/apps/$id.svg")
for program in "${programs[@]}"; do
    expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz")
done
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
    file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "^PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a PNG of that size"
done
for path in "${expected[@]}"; do
    [ -s "$root/$path" ] || fail "the package lacks /$path"
done
for program in "${programs[@]}"; do
    zcat "$root/usr/share/man/man1/$program.1.gz" 2>/dev/null | grep -q '^\.SH OPTIONS' ||
        fail "the man page of $program has no options"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" > "$scratch/appstream.log" 2>&1 ||
    fail "the metainfo is not valid: $(cat "$scratch/appstream.log")"
grep -q '^[EW]:' "$scratch/appstream.log" && fail "the metainfo has errors or warnings: $(cat "$scratch/appstream.log")"
# The file type, as the desktop's MIME database takes it in.
xmllint --noout "$root/usr/share/mime/packages/$id.xml" || fail "the file type is not well-formed XML"
cp -r "$root/usr/share/mime" "$scratch/mime"
XDG_DATA_HOME="$scratch" XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2> "$scratch/mime.log" ||
    fail "update-mime-database: $(cat "$scratch/mime.log")"
[ -s "$scratch/mime.log" ] && fail "update-mime-database complains: $(cat "$scratch/mime.log")"
grep -q ':application/x-zelquist-partslist:\*\.ZL+:cs$' "$scratch/mime/globs2" ||
    fail "the parts-list glob is not in globs2: $(cat "$scratch/mime/globs2" 2>&1)"

# The programs where the package puts them, with no display, no deployment
# file named and nothing of this user's, finding the deployment values under
# etc/xdg through XDG_CONFIG_DIRS.
installed() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZELQUIST_DEPLOYMENT HOME="$scratch/home" \
        XDG_CONFIG_HOME="$scratch/home/config" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_DIRS="$root/etc/xdg" \
        ASAN_OPTIONS=detect_leaks=0 timeout 60 "$root/usr/bin/$@"
}
mkdir -p "$scratch/home"
line=$(installed zelquist-find --range ww 8100554)
grep -q $'^8100554\t8100554\tKGTZ-GF-10-10-P-A\t' <<<"$line" || fail "zelquist-find prints '$line'"
line=$(installed zelquist --version 2>&1)
grep -q "^zelquist $version" <<<"$line" || fail "zelquist --version prints '$line'"
grep -qx "Deployment values: $root/$deployment" <<<"$line" || fail "zelquist --version does not name the installed deployment values: '$line'"
# The deployment values read are the installed ones: a host changed there shows in the links.
sed -i 's/^Web=.*/Web=marker.zelquist.test/' "$root/$deployment"
line=$(installed zelquist-find --links --range ww 8100554 2>&1)
grep -q $'^documentation\thttps://marker\.zelquist\.test/' <<<"$line" ||
    fail "the installed deployment values are not read: $(head -1 <<<"$line")"

# An installation into any other prefix finds its deployment values beside its programs.
if cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log" 2>&1; then
    line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u ZELQUIST_DEPLOYMENT XDG_CONFIG_DIRS="$scratch/none" \
        ASAN_OPTIONS=detect_leaks=0 timeout 60 "$scratch/prefix/bin/zelquist" --version 2>&1)
    grep -qx "Deployment values: $scratch/prefix/etc/xdg/Norix/Zelquist/deployment.ini" <<<"$line" ||
        fail "an installation under another prefix does not find its deployment values: '$line'"
else
    fail "cmake --install into a prefix: $(tail -5 "$scratch/install.log")"
fi

[ "$failures" -eq 0 ] && echo "package $(basename "$deb"): all checks passed"
exit $((failures > 0))
