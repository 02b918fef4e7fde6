# SPDX-License-Identifier: GPL-3.0-or-later
# The two entry points: `make run` and `make test`. Everything builds into build/.
BUILD ?= build
JOBS ?= $(shell nproc)
EXAMPLE ?= $(BUILD)/examples/Beispiel.fpl
SAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60

.PHONY: deps configure build run test bench check-sanitizers fuzz fuzz-corpus clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tafelschmiede $$([ -f $(EXAMPLE) ] && echo $(EXAMPLE))

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

# Every test under AddressSanitizer and UBSan, in its own build folder. Leaks
# inside fontconfig and Qt's font fallback are suppressed (tests/sanitizers/).
# alloc_dealloc_mismatch is off: libstdc++ 12's temporary buffer (stable_partition,
# stable_sort) pairs operator new with operator delete, yet is reported as new/free.
# allocator_may_return_null: a picture too large for memory is a message, which
# needs the failed allocation that a plain build gets instead of ASan's abort.
# Reads inside libxkbcommon that strict string checks misjudge are suppressed
# (tests/sanitizers/asan.supp).
check-sanitizers: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAFEL_SANITIZE=ON -DTAFEL_BUILD_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:alloc_dealloc_mismatch=0:allocator_may_return_null=1:suppressions=$(CURDIR)/tests/sanitizers/asan.supp \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz seeds, made again from the example project with the current writers.
fuzz-corpus: configure
	BUILD=$(BUILD) JOBS=$(JOBS) ./scripts/make-fuzz-corpus.sh

# Each libFuzzer target for FUZZ_TIME seconds on its seeds (clang, own folder).
fuzz: fuzz-corpus
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAFEL_FUZZ=ON \
	  -DTAFEL_BUILD_SHELL=OFF -DTAFEL_BUILD_TESTS=OFF -DTAFEL_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	BUILD=$(FUZZ_BUILD) FUZZ_TIME=$(FUZZ_TIME) ./scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
