#!/usr/bin/env bash
# Installs what is missing, builds Verdant and runs the whole test suite.
#   scripts/test.sh              tests in a Debug build
#   scripts/test.sh --sanitize   the same, then again under AddressSanitizer + UBSan
#   scripts/test.sh --bench      also builds and runs the benchmarks briefly (Release)
#   scripts/test.sh --werror     treats compiler warnings as errors (CI does)
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
bench=0
werror=OFF
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --bench) bench=1 ;;
    --werror) werror=ON ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
jobs=$(nproc)

run_suite() {  # build-folder, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVERDANT_WERROR="$werror" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Window and GPU tests need a display: without one, a virtual X server (Xvfb) stands in.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

# The benchmarks are built (not run) with the tests, so that they keep compiling.
run_suite build/test -DCMAKE_BUILD_TYPE=Debug -DVERDANT_BUILD_BENCH=ON
if [ "$sanitize" -eq 1 ]; then
  # intercept_tls_get_addr=0: the leak checker does not track the threads' dynamic TLS blocks. The GL
  # driver, unloaded before exit, leaves stale ones behind, and the checker's walk over them at exit
  # crashed now and then ("Tracer caught signal 11") after a test had passed; the blocks are not
  # where the game keeps its memory.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVERDANT_SANITIZE=ON -DVERDANT_BUILD_BENCH=OFF
fi
if [ "$bench" -eq 1 ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERDANT_BUILD_TESTS=OFF >/dev/null
  cmake --build build/release -j "$jobs"
  for b in build/release/*_bench; do "$b" --benchmark_min_time=0.05; done
fi
