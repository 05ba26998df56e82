#!/usr/bin/env bash
# zelquist-partslist as a script uses it: text to a parts-list file and back,
# a damaged file, malformed text and usage errors with their exit statuses.
set -uo pipefail
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    local what="$1"
    shift
    if ! "$@"; then
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

header=$'no.\tPartNo\tType\tDesignation\tID1\tID2\tStroke\tRemarks\tCustPartNo\tPU\tLink\tUseLink\tRowColour'
{
    echo "$header"
    printf '%s\t' 3 536256 KRNU-10-25-P-A 'Gabelkopf für Zylinder, Größe 10' KRNU-10-25-P-A '' '' \
        'tab\there\nline\rreturn \\ backslash' C-1 10 https://example.invalid/p 1
    printf '$00F0F7FF\n'
    printf '%s\t' 12 8100554 'DSNU-25-100-P-A' 'Zylinder mit Dämpfung ÄÖÜß' '' '' 100 '' '' '' '' 0
    printf 'clSilver\n'
    printf '%s\t' 1 '' '' '' '' '' '' '' '' '' '' 0
    printf 'clWhite\n'
} > "$work/list.tsv"

# Text to file and back.
check "build exits 0" "$tool" build "$work/list.tsv" "$work/list.ZL+"
"$tool" dump "$work/list.ZL+" > "$work/dumped.tsv"
check "dump exits 0" test $? -eq 0
check "dump gives back the text built from" cmp -s "$work/list.tsv" "$work/dumped.tsv"
check "the file stores UTF-8" env LC_ALL=C grep -q 'Gabelkopf für' "$work/list.ZL+"
widths=$(tail -c 80 "$work/list.ZL+" | od -An -v -tu4 | xargs)
check "the file ends with the initial widths" test "$widths" = "96 60 120 150 10 10 50 50 50 10 10 50 10 50 50 50 50 50 50 50"
"$tool" build - "$work/stdin.ZL+" < "$work/list.tsv"
check "build reads standard input the same" cmp -s "$work/list.ZL+" "$work/stdin.ZL+"

# A damaged file: cut in its widths (all three lines whole), in its last
# line (the first two whole; a cut line is no line).
for cut in 3:4 100:3; do
    head -c -"${cut%:*}" "$work/list.ZL+" > "$work/cut.ZL+"
    "$tool" dump "$work/cut.ZL+" > "$work/cut.tsv" 2> "$work/cut.err"
    check "cut by ${cut%:*} bytes: exit 1" test $? -eq 1
    check "cut by ${cut%:*} bytes: says the file is damaged" grep -q 'cut.ZL+ is damaged' "$work/cut.err"
    check "cut by ${cut%:*} bytes: prints the whole lines" \
        cmp -s <(head -n "${cut#*:}" "$work/list.tsv") "$work/cut.tsv"
done
check "cut in the last line: counts the whole lines" grep -q '2 of 3 lines' "$work/cut.err"
"$tool" dump "$work/missing.ZL+" 2>/dev/null
check "a missing file exits 1" test $? -eq 1

# Files that are no parts list: status 1 with the reason, no lines.
: > "$work/empty.ZL+"
printf 'Zylinder DSNU-25\r\nGabelkopf\r\n' > "$work/text.ZL+"
head -c 30 "$work/list.ZL+" > "$work/first-line-cut.ZL+"
for name in empty text first-line-cut; do
    "$tool" dump "$work/$name.ZL+" > "$work/none.tsv" 2> "$work/none.err"
    check "$name: exit 1" test $? -eq 1
    check "$name: names the file and says why" grep -q "$name.ZL+: No parts list: " "$work/none.err"
    check "$name: prints no lines" test ! -s "$work/none.tsv"
done
"$tool" build - "$work/none.ZL+" < <(echo "$header")
"$tool" dump "$work/none.ZL+" > /dev/null
check "an empty list written by the program is a parts list" test $? -eq 0

# Malformed text: status 1, the line named, the existing file as it was.
cp "$work/list.ZL+" "$work/kept.ZL+"
line2=$(sed -n 2p "$work/list.tsv")
while IFS='|' read -r name text; do
    printf '%s\n%s\n%b\n' "$header" "$line2" "$text" > "$work/bad.tsv"
    "$tool" build "$work/bad.tsv" "$work/kept.ZL+" 2> "$work/bad.err"
    check "$name: exit 1" test $? -eq 1
    check "$name: names line 3" grep -q 'line 3' "$work/bad.err"
    check "$name: leaves the file" cmp -s "$work/list.ZL+" "$work/kept.ZL+"
done <<'EOF'
a field missing|1\t\t\t\t\t\t\t\t\t\t\t0
a field too many|1\t\t\t\t\t\t\t\t\t\t\t0\tclWhite\t
UseLink not 0 or 1|1\t\t\t\t\t\t\t\t\t\t\tyes\tclWhite
no colour|1\t\t\t\t\t\t\t\t\t\t\t0\tclBtnFace
an unknown escape|1\t\\x\t\t\t\t\t\t\t\t\t\t0\tclWhite
EOF

# Usage errors: status 2 and the usage on standard error.
for arguments in "" "dump" "dump a b" "build $work/list.tsv" "frobnicate $work/list.ZL+"; do
    # shellcheck disable=SC2086
    "$tool" $arguments > /dev/null 2> "$work/usage.err"
    check "usage error exits 2: '$arguments'" test $? -eq 2
    check "usage error explains: '$arguments'" grep -q '^Usage: zelquist-partslist' "$work/usage.err"
done
check "--help prints the usage" bash -c "'$tool' --help | grep -q '^Usage: zelquist-partslist'"
check "--version prints the version" bash -c "'$tool' --version | grep -Eq '^zelquist-partslist [0-9]+\.[0-9]{2}$'"

[ "$failures" -eq 0 ] && echo "zelquist-partslist: all checks passed"
exit $((failures > 0))
