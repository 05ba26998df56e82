#!/usr/bin/env bash
# zelquist-find --tree and --node: the tree as the window builds it, each
# node's count equal to the products a click on it shows (two ways of
# counting that must agree), the filters narrowing both, and the user's own
# groups and filter lists in the tree.
set -uo pipefail
find="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

printf '[TreeNodes]\r\nMy groups\r\n1=Cylinders\r\n1.1=Small\r\n2=Other\r\n[1.1]\r\n181537\r\n72774\r\n' > "$data/AdditionalTreeNodes.txt"
printf '[Settings]\r\nFilterDescriptionShort=Stock\r\nFilterDescriptionLong=In stock\r\n[PartNumbers]\r\n181537\r\n578430\r\n' \
    > "$data/ProductFilter1.txt"
run() { "$find" --data-folder "$data" --range ww "$@"; }

tree=$(run --tree) || fail "--tree exits with $?"
[ "$(grep -c '' <<<"$tree")" -gt 2000 ] || fail "the tree has $(grep -c '' <<<"$tree") nodes"
grep -Eq $'^products [^\t]*\t0\t[0-9]+$' <<<"$tree" || fail "node 0 is not a top-level line: $(head -1 <<<"$tree")"
grep -q $'^My groups\t8000\t' <<<"$tree" || fail "the user's top node is missing"
grep -q $'^\t\tSmall\t8002\t2$' <<<"$tree" || fail "the user's subgroup is not two levels deep with its two products"
grep -q $'^In stock\t8501\t2$' <<<"$tree" || fail "the filter list's node is missing or miscounted"
grep -q $'\t9999\t' <<<"$tree" && fail "the discontinued node shows without --discontinued"
grep -q $'\t9999\t' <<<"$(run --tree --discontinued)" || fail "the discontinued node is missing with --discontinued"

# The counts of the tree and the rows of a click agree, with and without a filter.
for filters in "" "--core-range" "--type ?32" "--filter 1"; do
    # shellcheck disable=SC2086
    counted=$(run --tree $filters)
    for node in 0 1 5 8001 8501; do
        expected=$(awk -F'\t' -v n="$node" '$(NF-1) == n { print $NF; exit }' <<<"$counted")
        # shellcheck disable=SC2086
        shown=$(run --node "$node" $filters | grep -c '')
        [ "$expected" = "$shown" ] || fail "node $node with '$filters': tree counts $expected, click shows $shown"
    done
done
all=$(run --tree | awk -F'\t' '$(NF-1) == 0 { print $NF }')
core=$(run --tree --core-range --lang 4 | awk -F'\t' '$(NF-1) == 0 { print $NF }')
[ "$core" -gt 0 ] && [ "$core" -lt "$all" ] || fail "the core range shows $core of $all"
run --node 8002 | cut -f1 | sort | tr '\n' ' ' | grep -qx '181537 72774 ' || fail "node 8002 shows $(run --node 8002 | cut -f1 | tr '\n' ' ')"
run --node 12345 >/dev/null 2>&1
[ $? -eq 1 ] || fail "an unknown node does not exit 1"
"$find" --tree --filter 10 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--filter 10 is not a usage error"
# The text filters fold case alike on both sides: "ß" finds itself, never "ss".
sharp=$(run --lang 4 --node 0 --designation fußbefestigung | cut -f4)
[ -n "$sharp" ] || fail "--designation fußbefestigung finds nothing"
others=$(grep -vic 'ußbefestigung' <<<"$sharp")
[ "$others" -eq 0 ] || fail "--designation fußbefestigung finds $others other rows"
others=$(run --lang 4 --node 0 --designation ß | cut -f4 | grep -vc 'ß')
[ "$others" -eq 0 ] || fail "--designation ß finds $others rows without it"

# Options that cannot take effect are usage errors that say why, not an empty answer.
while IFS='|' read -r arguments reason; do
    # shellcheck disable=SC2086
    error=$(run $arguments 2>&1 >/dev/null)
    code=$?
    [ $code -eq 2 ] || fail "'$arguments' exits with $code, not as a usage error"
    grep -qF -- "$reason" <<<"$error" || fail "'$arguments' does not say '$reason': $(head -1 <<<"$error")"
done <<'CASES'
--tree --filter 3|no filter list 3
--node 0 --filter 1 --filter 9|no filter list 9
--tree --info 1 X|no information file 1
--node 5 --info 9 X|no information file 9
--tree --node 5|--tree and --node
--node 5 --tree|--tree and --node
CASES
"$find" --no-user-data --tree --filter 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--filter 1 without the user data files is not a usage error"

[ "$failures" -eq 0 ] && echo "zelquist-find --tree and --node: all checks passed"
exit $((failures > 0))
