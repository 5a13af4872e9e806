# Everyday commands. `make test` and `make demo` install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

PACKAGES = g++ cmake make pkg-config libncurses-dev libgtest-dev libgmock-dev tmux locales python3
BENCH_PACKAGES = hyperfine time python3
RELEASE_PACKAGES = dpkg-dev lintian groff-base man-db
LINT_PACKAGES = clang-format clang-tidy-16
# The Windows console build: MinGW-w64 (posix threads), wine for its tests,
# zip for the package; libgtest-dev's sources build GoogleTest for it.
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix wine wine64 zip cmake make libgtest-dev tmux
# libFuzzer from Debian; clang 16, because std::source_location needs a
# builtin that clang 14 lacks.
FUZZ_PACKAGES = clang-16 libclang-rt-16-dev
FUZZ_CC ?= clang-16
FUZZ_CXX ?= clang++-16
FUZZ_TARGETS = $(patsubst tests/fuzz/%_fuzz.cpp,%,$(wildcard tests/fuzz/*_fuzz.cpp))

.PHONY: all build test demo bench bench-scale deps bench-deps clean format package release-check fuzz \
        layers lint windows windows-package windows-check

all: build

deps:
	@tools/install_packages.sh $(PACKAGES)

bench-deps:
	@tools/install_packages.sh $(PACKAGES) $(BENCH_PACKAGES)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The layer rules alone (cmake/layer_rules.cmake); every build checks them too.
layers: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target layer_check

# Formatting and clang-tidy (.clang-tidy) over the tree; fails on any finding.
lint: deps $(BUILD)/CMakeCache.txt
	@tools/install_packages.sh $(LINT_PACKAGES)
	@tools/lint.sh $(BUILD) $(JOBS)

# Only what the demo runs: the two programs and the demo BBS writer (the
# tests are built by `make test`).
demo: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tarnbek tarndoc make_demo_bbs
	@tools/run_demo.sh $(BUILD)

bench: bench-deps build
	@bench/run_bench.sh $(BUILD)

# The cost curve: /D and /P /R on 0.1, 1 and 10 times the large bench BBS
# (about 8 GB of disk for 10x; not run in CI).
bench-scale: bench-deps build
	@bench/run_bench_scale.sh $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

# Installs to a scratch directory, builds the .deb and runs what it holds.
release-check: build
	@tools/install_packages.sh $(RELEASE_PACKAGES)
	@tools/check_release.sh $(BUILD)

# libFuzzer on every fuzz target for FUZZ_SECONDS each (tests/fuzz/).
fuzz:
	@tools/install_packages.sh $(PACKAGES) $(FUZZ_PACKAGES)
	CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARN_FUZZ=ON $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	@tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The Windows console programs: build-windows/tarnbek.exe and tarndoc.exe.
windows:
	@tools/install_packages.sh $(WINDOWS_PACKAGES)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# A .zip for Windows sysops: both programs, the manual, README and licence.
windows-package: windows
	@tools/windows_package.sh $(WINDOWS_BUILD)

# The unit tests and the end-to-end runs of the Windows build under wine,
# against the Linux build's results on the same BBS.
windows-check: windows build
	@tools/windows_check.sh $(BUILD) $(WINDOWS_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
