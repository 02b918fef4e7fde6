#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for FUZZ_TIME seconds (default 60) on
# its seed corpus. New inputs go to BUILD/corpus/<target>/, crashes to
# BUILD/crashes/; the checked-in seeds stay as they are. FUZZ_JOBS parallel
# workers per target (default 1); FUZZ_TARGETS limits the run to some targets.
# Exit status 1 when any target found a fault.
set -u
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-fuzz}
FUZZ_TIME=${FUZZ_TIME:-60}
FUZZ_JOBS=${FUZZ_JOBS:-1}
# Undefined behaviour and leaks stop the run; an input that takes over 10 s is a hang.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# fontconfig keeps its configuration until the process ends; the suppressions
# recognise it only on full stacks (fontconfig has no frame pointers).
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The INI and cut-out targets write files: in memory they are not held up by the disk.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
failed=""
for exe in "$BUILD"/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  if [ -n "${FUZZ_TARGETS:-}" ]; then
    case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
  fi
  mkdir -p "$BUILD/corpus/$name" "$BUILD/crashes"
  echo "== $name: $FUZZ_TIME s"
  log="$BUILD/$name.log"
  if [ "$FUZZ_JOBS" -gt 1 ]; then
    set -- -fork="$FUZZ_JOBS"
  else
    set --
  fi
  # A target without checked-in seeds starts from nothing.
  seeds="tests/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  "$exe" "$@" -max_total_time="$FUZZ_TIME" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$BUILD/crashes/$name-" "$BUILD/corpus/$name" $seeds >"$log" 2>&1
  status=$?
  grep -E "^#[0-9]+.*(DONE|INITED)|stat::number_of_executed_units|cov: " "$log" | tail -n 3
  if [ $status -ne 0 ]; then
    failed="$failed $name"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -n 5
  fi
done
if [ -n "$failed" ]; then
  echo "faults found by:$failed (logs in $BUILD/*.log)"
  exit 1
fi
echo "no faults"
