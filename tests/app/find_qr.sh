#!/usr/bin/env bash
# zelquist-find --qr: a PNG on standard output that reads back as the address
# --links prints for that kind, and nothing on standard output when there is
# no such link. Without zbarimg the images are not read back: exit 77, skipped.
set -uo pipefail
find="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

"$find" --links --row 4 8100554 > "$work/links" || fail "--links: exit $?"
link() { awk -F '\t' -v kind="$1" '$1 == kind { print $2 }' "$work/links"; }

decoded=0
for kind in datasheet documentation cad reverse-accessories; do
    "$find" --qr "$kind" --row 4 8100554 > "$work/$kind.png" 2> "$work/err"
    status=$?
    [ "$status" -eq 0 ] || fail "$kind: exit $status: $(cat "$work/err")"
    [ "$(head -c 8 "$work/$kind.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$kind: not a PNG"
    if command -v zbarimg > /dev/null; then
        got=$(zbarimg --raw -q "$work/$kind.png" 2> /dev/null)
        [ "$got" = "$(link "$kind")" ] || fail "$kind: reads as '$got', --links gives '$(link "$kind")'"
        decoded=1
    fi
done

# The product has no reliability data sheet; a code that names no product.
for arguments in "reliability-datasheet 8100554" "cad ZZZ-NOTHING"; do
    eval "set -- $arguments"
    "$find" --qr "$1" --row 4 "$2" > "$work/out" 2> "$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$arguments: exit $status, not 1"
    [ -s "$work/out" ] && fail "$arguments: something was written to standard output"
    grep -q "^$2: " "$work/err" || fail "$arguments: no message names the code: $(cat "$work/err")"
done

# A kind --links does not know, and more than one code.
for arguments in "--qr pdf 8100554" "--qr cad 8100554 536256" "--qr cad --links 8100554"; do
    eval "\"$find\" $arguments" > "$work/out" 2> /dev/null
    status=$?
    [ "$status" -eq 2 ] || fail "$arguments: exit $status, not 2"
done

[ "$failures" -eq 0 ] || exit 1
if [ "$decoded" -eq 0 ]; then
    echo "zbarimg is not installed: the images were not read back"
    exit 77
fi
