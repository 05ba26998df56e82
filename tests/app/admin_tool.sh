#!/usr/bin/env bash
# zelquist-admin as a script uses it: encrypt for each audience, read back as
# the current user, and the exit statuses of failures and usage errors.
set -uo pipefail
admin="$1"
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

printf '[Settings]\r\nTitle=Stock\r\n[Additional_Information]\r\n536256=12 pcs\r\n8100554=Gr\xfc\xdfe\r\n' > "$work/plain.txt"
"$admin" decrypt "$work/plain.txt" > "$work/expected.txt"

ids=$("$admin" ids)
check "ids prints the user's four digits" grep -Eq '^UserId	[0-9]{4}$' <<<"$ids"
user=$(awk -F'\t' '$1 == "UserId" { print $2 + 0 }' <<<"$ids")
domain=$(awk -F'\t' '$1 == "DomainId" { sub("D-", "", $2); print $2 + 0 }' <<<"$ids")

for audience in everybody internal domain user; do
    cp "$work/plain.txt" "$work/$audience.txt"
    id=()
    [ "$audience" = user ] && id=(--id "$user")
    [ "$audience" = domain ] && id=(--id "$domain")
    check "encrypt for $audience" "$admin" encrypt --audience "$audience" "${id[@]}" "$work/$audience.txt"
    check "$audience: the values are scrambled" bash -c "! grep -q '12 pcs' '$work/$audience.txt'"
    "$admin" decrypt "$work/$audience.txt" | grep -v 'CryptedX=1' > "$work/read.txt"
    # Internal files open only to internal users; everyone else reads them scrambled.
    if [ "$audience" != internal ]; then
        check "$audience: read back as written" cmp -s "$work/expected.txt" "$work/read.txt"
    fi
done

# Another user's file stays scrambled for this one.
cp "$work/plain.txt" "$work/other.txt"
"$admin" encrypt --audience user --id $(( (user + 1) % 10000 )) "$work/other.txt"
check "another user's file stays unreadable" bash -c "! '$admin' decrypt '$work/other.txt' | grep -q '12 pcs'"

# A key that is no number: status 1, file untouched.
printf '[Settings]\r\n[Additional_Information]\r\nABC=1\r\n' > "$work/bad.txt"
cp "$work/bad.txt" "$work/bad.orig"
"$admin" encrypt --audience everybody "$work/bad.txt" 2>/dev/null
check "a conversion error exits 1" test $? -eq 1
check "a conversion error leaves the file" cmp -s "$work/bad.txt" "$work/bad.orig"
# Encrypting twice would leave the file unreadable: refused, file untouched.
cp "$work/everybody.txt" "$work/twice.orig"
"$admin" encrypt --audience user --id "$user" "$work/everybody.txt" 2>"$work/twice.err"
check "encrypting an encrypted file exits 1" test $? -eq 1
check "encrypting an encrypted file says so" grep -q 'already encrypted' "$work/twice.err"
check "encrypting an encrypted file leaves it" cmp -s "$work/everybody.txt" "$work/twice.orig"

# A character Windows-1252 lacks (the file is UTF-8): the line named, file untouched.
printf '[Settings]\n[Additional_Information]\n536256=ok\n8100554=\xce\xa9 5\n' > "$work/omega.txt"
cp "$work/omega.txt" "$work/omega.orig"
"$admin" encrypt --audience everybody "$work/omega.txt" 2>"$work/omega.err"
check "a character beyond Windows-1252 exits 1" test $? -eq 1
check "a character beyond Windows-1252 names its line" grep -q 'Line 4' "$work/omega.err"
check "a character beyond Windows-1252 leaves the file" cmp -s "$work/omega.txt" "$work/omega.orig"

# A user's products with "=" in a link: encrypted whole lines, read back as written.
printf '[Settings]\r\n[Additional_Products]\r\n-1;VALVE;my valve;https://example.test/?a=1&b=2;1\r\n' > "$work/products.txt"
"$admin" decrypt "$work/products.txt" > "$work/products.expected"
check "a user's products with \"=\" in a value" "$admin" encrypt --audience user --id "$user" "$work/products.txt"
check "a user's products: the links are scrambled" bash -c "! grep -q 'example' '$work/products.txt'"
"$admin" decrypt "$work/products.txt" | grep -v 'CryptedX=1' > "$work/products.read"
check "a user's products: read back as written" cmp -s "$work/products.expected" "$work/products.read"

"$admin" decrypt "$work/missing.txt" 2>/dev/null
check "a missing file exits 1" test $? -eq 1

for arguments in "" "encrypt $work/plain.txt" "encrypt --audience user $work/plain.txt" \
    "encrypt --audience everybody --id 12 $work/plain.txt" "encrypt --audience user --id x1 $work/plain.txt" \
    "frobnicate" "ids extra"; do
    # shellcheck disable=SC2086
    "$admin" $arguments 2>/dev/null
    check "usage error exits 2: '$arguments'" test $? -eq 2
done
check "usage errors leave the file" cmp -s "$work/plain.txt" <(printf '[Settings]\r\nTitle=Stock\r\n[Additional_Information]\r\n536256=12 pcs\r\n8100554=Gr\xfc\xdfe\r\n')

[ "$failures" -eq 0 ] && echo "zelquist-admin: all checks passed"
exit $((failures > 0))
