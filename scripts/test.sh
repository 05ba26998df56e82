#!/usr/bin/env bash
# Builds Zelquist and runs every test: the debug build with all tests, the
# AddressSanitizer/UBSan build with every test as well, the core tests and the
# stand-in service under ThreadSanitizer, and the package reader (60 s), the
# user data loader (30 s) and the parts-list reader (20 s) under libFuzzer.
# Missing Debian packages are installed first. In CI (CI set) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

# Includes keep to their layers (the check's own test runs with the others).
bash scripts/check-layering.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake --preset debug -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset debug
ctest --preset debug

cmake --preset asan -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset asan
ctest --preset asan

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

# The package reader under libFuzzer for a bounded time; any crash fails the run.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=$(mktemp -d)
cp tests/data/packages/seed.PIC tests/data/packages/seed-volumes.PIC "$corpus"/
build/fuzz/tests/fuzz_package_reader -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" \
    > build/fuzz/fuzz.log 2>&1 || { tail -n 40 build/fuzz/fuzz.log; exit 1; }
grep -E '^Done|number_of_executed_units' build/fuzz/fuzz.log
rm -rf "$corpus"

# The user data loader the same way, for 30 seconds.
corpus=$(mktemp -d)
cp tests/data/userdata-seeds/* "$corpus"/
build/fuzz/tests/fuzz_user_data -max_total_time=30 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" \
    > build/fuzz/fuzz-userdata.log 2>&1 || { tail -n 40 build/fuzz/fuzz-userdata.log; exit 1; }
grep -E '^Done|number_of_executed_units' build/fuzz/fuzz-userdata.log
rm -rf "$corpus"

# The parts-list reader the same way, for 20 seconds: what it reads must be
# written and read again unchanged.
corpus=$(mktemp -d)
cp tests/data/partslist-seeds/* "$corpus"/
build/fuzz/tests/fuzz_parts_list_stream -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" \
    > build/fuzz/fuzz-partslist.log 2>&1 || { tail -n 40 build/fuzz/fuzz-partslist.log; exit 1; }
grep -E '^Done|number_of_executed_units' build/fuzz/fuzz-partslist.log
rm -rf "$corpus"
