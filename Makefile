# The two entry points: `make run` and `make test`. Everything builds into build/.
BUILD ?= build
JOBS ?= $(shell nproc)
EXAMPLE ?= $(BUILD)/examples/Beispiel.fpl

.PHONY: deps configure build run test bench clean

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

clean:
	rm -rf $(BUILD)
