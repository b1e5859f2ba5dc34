# Front door: `make run` sets up, builds the programs and starts the demo; `make test` sets up
# what the tests need too, builds the sanitized test configuration and runs every test.
# Only `test`, `check-long`, `bench` and `fuzz` build the tests, benchmarks and fuzz targets.
SHELL := /bin/bash
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
BENCH_DIR := build/bench
JOBS ?= $(shell nproc)

.PHONY: all setup setup-test build run scenes test check-long bench fuzz install package format clean

all: build

setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

build: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYRIG_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j$(JOBS)

run: build
	scripts/run.sh $(RELEASE_DIR)

# The demo and every sample scene of assets/scenes, a row each; starts on the first scene.
scenes: build
	scripts/run.sh $(RELEASE_DIR) --scenes

# The Release headless driver and asset generator are built too: some checks must hold in the
# build users run. So is everything `cmake --install` installs (the scene, picture and renderer
# libraries and the worldsnap tool): a test installs it into a temporary prefix.
INSTALLED_TARGETS := skyrig_scene skyrig_picture skyrig_imagegl worldsnap worldsnap-replay
test: setup-test
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYRIG_TESTS=OFF
	cmake --build $(RELEASE_DIR) --target skyrig-headless assetgen $(INSTALLED_TARGETS) -j$(JOBS)
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYRIG_SANITIZE=ON -DSKYRIG_TESTS=ON \
	  -DSKYRIG_RELEASE_BIN_DIR=$(CURDIR)/$(RELEASE_DIR)/bin
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS) -LE long

# Long runs (fuzzing for minutes, long flights) that would make `make test` too slow.
check-long: setup-test
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYRIG_SANITIZE=ON -DSKYRIG_TESTS=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS) -L long
	$(MAKE) fuzz FUZZ_SECONDS=$${FUZZ_SECONDS:-600}

# Benchmarks measure the Release build, in a folder of their own so that `make run` stays lean.
bench: setup-test
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYRIG_TESTS=ON
	cmake --build $(BENCH_DIR) -j$(JOBS)
	@for b in $(BENCH_DIR)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: setup-test
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSKYRIG_TESTS=ON -DSKYRIG_FUZZ=ON -DBUILD_SHARED_LIBS=OFF
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	scripts/fuzz.sh $(FUZZ_DIR) $${FUZZ_SECONDS:-60}

# `make install PREFIX=DIR` (/usr/local when not given) installs the scene library, the picture
# loader, the image renderer, their headers and package files and the worldsnap tool from the
# Release build.
PREFIX ?= /usr/local
install: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYRIG_TESTS=OFF
	cmake --build $(RELEASE_DIR) --target $(INSTALLED_TARGETS) -j$(JOBS)
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# The installed libraries, headers, package files and worldsnap tool as one Debian package, in
# build/package (installed under /usr): build/package/worldsnap_VERSION_ARCH.deb. Compiled and
# linked with Debian's hardening flags, as Debian's own packages are.
PACKAGE_DIR := build/package
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: setup
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYRIG_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_DIR) --target $(INSTALLED_TARGETS) -j$(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
