# Everything a fresh Debian machine needs: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
# Extra cmake arguments for both builds (CI passes -DFP_WERROR=ON: warnings fail the build).
FP_CMAKE_ARGS ?=

.PHONY: all build run test test-plain test-asan fuzz test-fuzz soak bench art-sheet show-sheet package clean

all: build

build:
	scripts/setup $(BUILD) $(FP_CMAKE_ARGS)

run: build
	scripts/run-saver $(BUILD)

test: test-plain test-asan test-fuzz

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan:
	FP_BUILD_TYPE=Debug scripts/setup $(ASAN_BUILD) -DFP_SANITIZE=ON $(FP_CMAKE_ARGS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# Each fuzz target for FUZZ_SECONDS, all at once (clang and libFuzzer; skipped without them).
fuzz: build
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz $(FUZZ_BUILD)

# A 10 s run of every fuzz target at once: a crash on the corpus fails the tests.
test-fuzz: build
	FUZZ_SECONDS=10 FUZZ_SMOKE=1 scripts/fuzz $(FUZZ_BUILD)

# 8 virtual hours of Christmas Eve and of a January day: peak memory at 1 h and 8 h, wall time
# per virtual hour (not part of the tests).
soak: build
	scripts/soak $(BUILD)

bench: build
	cmake --build $(BUILD) --target benches -j$(JOBS)
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

art-sheet: build
	cmake --build $(BUILD) --target art-sheet

show-sheet: build
	@command -v montage >/dev/null || { [ "$$(id -u)" = 0 ] && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick >/dev/null; } || { echo "show-sheet needs ImageMagick: sudo apt-get install imagemagick"; exit 1; }
	scripts/show-sheet $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
