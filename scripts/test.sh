#!/usr/bin/env bash
# Builds Zelquist and runs every test: the debug build with all tests (not in
# CI), the AddressSanitizer/UBSan build with every test, lintian on the Debian
# package of a release build, the core tests and the stand-in service under
# ThreadSanitizer, and the package reader (60 s), the user data loader (30 s)
# and the parts-list reader (20 s) under libFuzzer.
# Missing Debian packages are installed first. In CI (CI set) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

# Includes keep to their layers (the check's own test runs with the others).
bash scripts/check-layering.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON

# The sanitizer build below builds and runs every test as well; CI, whose two
# cores are busy enough, leaves this plain debug pass to developers.
if [ -z "${CI:-}" ]; then
    cmake --preset debug -DZELQUIST_WERROR=$werror >/dev/null
    cmake --build --preset debug
    ctest --preset debug
fi

cmake --preset asan -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset asan
ctest --preset asan

# The package as it ships, which no sanitizer build is: a release build of
# only the installed programs and files, packaged and checked by lintian.
cmake --preset package -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset package
ctest --preset package

# The core and its tests under ThreadSanitizer, with the stand-in service's
# load test: the service answers on many threads at once. Reports of every
# process (the service runs as a child of its tests) go to files; any fails the run.
cmake --preset tsan -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset tsan --target core_tests
reports="$PWD/build/tsan/reports"
rm -rf "$reports" && mkdir -p "$reports"
# Left out: the command-line checks (their programs are checked above) and the
# long single-threaded comparison of the search against its reference.
TSAN_OPTIONS="die_after_fork=0 log_path=$reports/tsan suppressions=$PWD/tests/support/tsan.supp" \
    ctest --preset tsan -L core -E "find_command|pack_tool|catalogue_generator_is_deterministic|test_selection_differential"
if compgen -G "$reports/tsan*" > /dev/null; then
    cat "$reports"/tsan*
    echo "ThreadSanitizer reported the races above" >&2
    exit 1
fi

# The readers under libFuzzer for a bounded time each, side by side (each
# runs on one core): the package reader 60 s, the user data loader 30 s and
# the parts-list reader 20 s, whose reading must survive a write and a second
# read unchanged. Any crash fails the run.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzz() {
    local target="$1" seconds="$2" log="$3"
    shift 3
    local corpus
    corpus=$(mktemp -d)
    cp "$@" "$corpus"/
    build/fuzz/tests/"$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" \
        > "$log" 2>&1 || { tail -n 40 "$log"; rm -rf "$corpus"; return 1; }
    rm -rf "$corpus"
}
fuzz fuzz_package_reader 60 build/fuzz/fuzz.log tests/data/packages/seed.PIC tests/data/packages/seed-volumes.PIC &
packages=$!
{ fuzz fuzz_user_data 30 build/fuzz/fuzz-userdata.log tests/data/userdata-seeds/* &&
    fuzz fuzz_parts_list_stream 20 build/fuzz/fuzz-partslist.log tests/data/partslist-seeds/*; } &
others=$!
failed=0
wait "$packages" || failed=1
wait "$others" || failed=1
grep -E '^Done|number_of_executed_units' build/fuzz/fuzz.log build/fuzz/fuzz-userdata.log build/fuzz/fuzz-partslist.log || true
[ "$failed" -eq 0 ]
