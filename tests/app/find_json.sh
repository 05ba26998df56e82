#!/usr/bin/env bash
# zelquist-find --json: one JSON object a line per code, saying field for field
# what the tab-separated line says, with the same exit status; for codes given
# as arguments or on standard input, and with --links.
set -uo pipefail
find="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# A user product whose description holds what JSON must escape.
printf '\xef\xbb\xbf[Additional_Products]\r\n4711;MY-PUMP;pump "P" 3\\4 Größe;;\r\n' > "$work/AdditionalProducts.txt"
printf '536256\r\n\xff\xfe536256\r\n\r\nKRNU-10\r\n' > "$work/codes.txt"

# Both outputs of one call; $input is standard input.
outputs() {
    "$find" "$@" < "$input" > "$work/tsv" 2> "$work/tsv.err"
    tsv_status=$?
    "$find" --json "$@" < "$input" > "$work/json" 2> "$work/json.err"
    json_status=$?
}
# Each JSON line parses and has exactly the fields of its tab-separated line.
same_lines() {
    python3 - "$work/tsv" "$work/json" <<'PY'
import json, sys
tsv = open(sys.argv[1], encoding="utf-8").read().splitlines()
lines = open(sys.argv[2], encoding="utf-8").read().splitlines()
if len(tsv) != len(lines):
    sys.exit(f"{len(tsv)} tab-separated lines, {len(lines)} JSON lines")
for plain, line in zip(tsv, lines):
    fields = plain.split("\t")
    if len(fields) == 2:
        expected = {"code": fields[0], "status": fields[1]}
    else:
        expected = dict(zip(("code", "partNo", "typeCode", "description", "kind"), fields), status="found")
    if json.loads(line) != expected:
        sys.exit(f"{line!r} does not say {plain!r}")
PY
}

input=/dev/null
for arguments in "--range ww 8100554 ZZZ-NOTHING B7K2M9QX4TK" "--lang 4 564212" "--matchcode kgtz\ gf\ 10\ 10\ p\ a" \
    "--data-folder $work --range ww MY-PUMP 536256"; do
    eval "outputs $arguments"
    [ "$json_status" -eq "$tsv_status" ] || fail "$arguments: exit $json_status with --json, $tsv_status without"
    same_lines || fail "$arguments: the lines differ"
done
[ "$json_status" -eq 0 ] || fail "the user product is not found"
python3 -c 'import json, sys; sys.exit(json.loads(open(sys.argv[1]).readline())["description"] != "pump \"P\" 3\\4 Größe")' \
    "$work/json" || fail "the description is not given as written: $(head -1 "$work/json")"

# Standard input, with a line that is not UTF-8.
input="$work/codes.txt"
outputs --range ww -
[ "$json_status" -eq 1 ] && [ "$tsv_status" -eq 1 ] || fail "standard input: exit $json_status and $tsv_status, not 1"
same_lines || fail "standard input: the lines differ"
grep -q '"status":"not UTF-8"' "$work/json" || fail "the line that is not UTF-8 is not reported: $(cat "$work/json")"

# --links: the addresses by kind, as the tab-separated lines give them.
input=/dev/null
outputs --links --range ww 8100554 ZZZ-NOTHING
[ "$json_status" -eq 1 ] && [ "$tsv_status" -eq 1 ] || fail "--links: exit $json_status and $tsv_status, not 1"
python3 - "$work/tsv" "$work/json" <<'PY' || fail "--links: the addresses differ"
import json, sys
tsv = open(sys.argv[1], encoding="utf-8").read().splitlines()
found, missing = [json.loads(line) for line in open(sys.argv[2], encoding="utf-8")]
assert found["code"] == "8100554" and found["status"] == "found" and found["partNo"] == "8100554", found
assert found["links"] == dict(line.split("\t") for line in tsv[:-1]), found["links"]
assert len(found["links"]) == 14 and found["links"]["documentation"].startswith("https://"), found["links"]
assert missing == {"code": "ZZZ-NOTHING", "status": "not found"} and tsv[-1] == "ZZZ-NOTHING\tnot found", missing
PY

# The outputs without a JSON form are usage errors.
for arguments in "--tree" "--node 5" "--copy BtnCopyAll 8100554"; do
    # shellcheck disable=SC2086
    "$find" --json $arguments > "$work/json" 2> "$work/json.err"
    status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/json" ] && grep -q '^Usage: zelquist-find' "$work/json.err" ||
        fail "--json $arguments: exit $status, $(head -c 200 "$work/json")"
done
[ "$failures" -eq 0 ] && echo "zelquist-find --json: all checks passed"
exit $((failures > 0))
