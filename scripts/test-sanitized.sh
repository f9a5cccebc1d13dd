#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (RelWithDebInfo) and runs the whole test suite there. Any report fails its test.
#
# Left out of this run, as they cannot run under it:
#   picture_fuzz*      the fuzzer builds itself with clang++ and its own sanitizers;
#   Soak.*             it measures resident memory, which AddressSanitizer's own allocator and
#                      its quarantine of freed memory decide there;
#   label e2e          the real program under Xvfb: there the session bus library that Qt loads
#                      keeps an allocation to the end, which LeakSanitizer reports.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLVENITIQUE_SANITIZE=ON
fi
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=print_suppressions=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
    --exclude-regex '^(picture_fuzz|Soak\.)' --label-exclude '^e2e$'
