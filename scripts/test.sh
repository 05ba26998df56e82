#!/usr/bin/env bash
# Builds Zelquist and runs every test: the debug build with all tests, then
# the AddressSanitizer/UBSan build with the core tests. Missing Debian
# packages are installed first. In CI (CI set) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake --preset debug -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset debug
ctest --preset debug

cmake --preset asan -DZELQUIST_WERROR=$werror >/dev/null
cmake --build --preset asan
ctest --preset asan
