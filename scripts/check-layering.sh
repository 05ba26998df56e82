#!/usr/bin/env bash
# Fails when a source file includes across the layers:
#  - the catalogue uses nothing above it (web, search, product, session, app, windows);
#  - web/, the HTTP client and what it answers, uses nothing above it (product,
#    search, session, partslist, userdata, app, windows);
#  - the search's core code uses nothing from product/;
#  - the core (every folder but app/, the ui/ folders and widgets/) uses no
#    window code: no ui/ or widgets/ header and no QtWidgets header;
#  - window code does not reach into app/, where main and the main window live.
# Usage: check-layering.sh [source folder], default src/.
set -euo pipefail
root="${1:-$(dirname "$0")/../src}"
cd "$root"

qt_widgets=$(find /usr/include -path '*qt6/QtWidgets' -type d -print -quit 2>/dev/null || true)
widget_header() {
    # A header of the QtWidgets module, by its name.
    local name="$1"
    [[ "$name" == QtWidgets* ]] && return 0
    [ -n "$qt_widgets" ] && [ -e "$qt_widgets/$name" ]
}

failures=0
fail() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

while IFS= read -r file; do
    case "$file" in
    app/*) layer=app ;;
    */ui/* | widgets/*) layer=ui ;;
    catalogue/*) layer=catalogue ;;
    web/*) layer=web ;;
    search/*) layer=search ;;
    *) layer=core ;;
    esac
    while IFS= read -r line; do
        quoted=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$line")
        angled=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' <<<"$line")
        case "$layer" in
        catalogue)
            if [[ "$quoted" =~ ^(web|search|product|session|app|widgets)/ || "$quoted" == */ui/* || "$quoted" == ui/* ]]; then
                fail "$file" "the catalogue includes \"$quoted\" from above it"
            fi
            ;;
        web)
            if [[ "$quoted" =~ ^(product|search|session|partslist|userdata|app|widgets)/ || "$quoted" == */ui/* || "$quoted" == ui/* ]]; then
                fail "$file" "web code includes \"$quoted\" from above it"
            fi
            ;;
        search)
            if [[ "$quoted" == product/* ]]; then
                fail "$file" "search code includes \"$quoted\" from product/"
            fi
            ;;
        ui)
            if [[ "$quoted" == app/* ]]; then
                fail "$file" "window code includes \"$quoted\" from app/"
            fi
            ;;
        esac
        if [[ "$layer" != app && "$layer" != ui ]]; then
            if [[ "$quoted" == */ui/* || "$quoted" == ui/* || "$quoted" == widgets/* ]]; then
                fail "$file" "core code includes the window header \"$quoted\""
            fi
            if [ -n "$angled" ] && widget_header "$angled"; then
                fail "$file" "core code includes the QtWidgets header <$angled>"
            fi
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' -o -name '*.in' \) | sed 's|^\./||' | sort)

if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) cross the layers" >&2
    exit 1
fi
echo "layering: every include keeps to its layer"
