# Front door: `make run` sets up, builds and starts the demo; `make test` sets up, builds the
# sanitized test configuration and runs every test.
SHELL := /bin/bash
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
JOBS ?= $(shell nproc)

.PHONY: all setup build run scenes test check-long bench fuzz format clean

all: build

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j$(JOBS)

run: build
	scripts/run.sh $(RELEASE_DIR)

# The demo and every sample scene of assets/scenes, a row each; starts on the first scene.
scenes: build
	scripts/run.sh $(RELEASE_DIR) --scenes

# The Release headless driver is built too: some checks must hold in the build users run.
test: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) --target skyrig-headless -j$(JOBS)
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYRIG_SANITIZE=ON \
	  -DSKYRIG_RELEASE_BIN_DIR=$(CURDIR)/$(RELEASE_DIR)/bin
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS) -LE long

# Long runs (fuzzing for minutes, long flights) that would make `make test` too slow.
check-long: setup
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYRIG_SANITIZE=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS) -L long
	$(MAKE) fuzz FUZZ_SECONDS=$${FUZZ_SECONDS:-600}

bench: build
	@for b in $(RELEASE_DIR)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: setup
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYRIG_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	scripts/fuzz.sh $(FUZZ_DIR) $${FUZZ_SECONDS:-60}

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
