# The two commands a newcomer needs: `make run` and `make test`. Both install the Debian packages
# they lack first. Everything else here is a convenience around the CMake presets.

JOBS ?= $(shell nproc)
APP := build/release/bin/kivo-colour-chooser

.PHONY: all run build package test test-debug test-asan test-package fuzz soak check-format format bench clean

all: build

build:
	@echo "==> Checking build dependencies"
	@tools/install-deps.sh build
	@echo "==> Configuring and building the release build"
	cmake --preset release
	cmake --build --preset release --parallel $(JOBS)

run: build
	@echo "==> Starting $(APP)"
	$(APP)

package: build
	@echo "==> Building the Debian package in build/release"
	cmake --build --preset release --target package

test:
	@echo "==> Checking build and test dependencies"
	@tools/install-deps.sh build test
	@$(MAKE) --no-print-directory check-format
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5
	@$(MAKE) --no-print-directory test-debug
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-package

test-debug:
	@echo "==> Debug build: configure, build, test"
	cmake --preset debug
	cmake --build --preset debug --parallel $(JOBS)
	ctest --preset debug --parallel $(JOBS)

test-asan:
	@echo "==> AddressSanitizer and UndefinedBehaviorSanitizer build: configure, build, test"
	cmake --preset asan
	cmake --build --preset asan --parallel $(JOBS)
	ctest --preset asan --parallel $(JOBS)

# The package as it ships: the release build (make run's and make package's), packed once and
# checked with lintian and on a virtual X server. The release build has no test programs.
test-package: build
	@echo "==> Release build: its Debian package, checked"
	ctest --preset release --parallel $(JOBS)

# Every fuzz target for FUZZ_SECONDS seconds, after replaying its regression inputs; fails on any
# finding. `make test` runs each for a few seconds only.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/install-deps.sh build test
	@echo "==> libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer): $(FUZZ_SECONDS) s each"
	cmake --preset fuzz
	cmake --build --preset fuzz --parallel $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) tests/fuzz/run_fuzzers.sh build/fuzz

# A long run of the release build on a private desktop: SOAK_EVENTS seeded random events (keys,
# clicks, wheel turns, menus, drags, drops, pastes small and large, picks) and now and then six
# 16 MiB pastes over one another, the program's memory read as it goes; fails when the program
# ends or stops answering. Not part of `make test`.
SOAK_EVENTS ?= 20000
SOAK_SEED ?= 21
soak: build
	@tools/install-deps.sh build test
	@echo "==> Soak: $(SOAK_EVENTS) random events on the release build, seed $(SOAK_SEED)"
	/usr/bin/python3 tests/e2e/soak.py --events $(SOAK_EVENTS) --seed $(SOAK_SEED) $(APP)

check-format:
	@echo "==> Checking that the sources are formatted with .clang-format"
	@git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

format:
	git ls-files -- '*.cpp' '*.h' | xargs clang-format -i

# Every benchmark that bench/CMakeLists.txt registers, with bench/first_use.py and
# bench/huge_field.py; the other desktop ones (bench/startup.py, bench/keystroke_latency.py) run
# against build/bench too.
bench:
	@tools/install-deps.sh build test
	@echo "==> Configuring and building the benchmarks"
	cmake --preset bench
	cmake --build --preset bench --parallel $(JOBS)
	cmake --build --preset bench --target kivo-run-benchmarks

clean:
	rm -rf build
