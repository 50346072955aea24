# The one entry point: `make run` and `make test` install what is missing, then build; the other
# targets only say what is missing (never sudo).
PRESET ?= default
BUILD_DIR := build/$(PRESET)

FUZZ_SECONDS ?= 60

.PHONY: all deps check-deps configure build test run clean test-windows-core test-asan check-format \
	tidy fuzz package build-packager

all: build

deps:
	@scripts/install-deps.sh

check-deps:
	@scripts/install-deps.sh --check

configure: check-deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# The whole suite, then the format and clang-tidy checks, again under the sanitizers, 10 s of each
# fuzzer and the packager's build.
test: deps
	@$(MAKE) --no-print-directory build
	ctest --preset $(PRESET) --output-on-failure
	@$(MAKE) --no-print-directory check-format
	@$(MAKE) --no-print-directory tidy
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10
	@$(MAKE) --no-print-directory build-packager

# The logic and the program as a Debian packager builds them (build/packager): a plain Release with
# the flags of dpkg-buildflags, all hardening on, warnings as errors.
PACKAGER_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
build-packager: check-deps
	cmake -S . -B build/packager -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DBRUSVOL_WARNINGS_AS_ERRORS=ON \
		-DCMAKE_CXX_FLAGS="$$($(PACKAGER_FLAGS) CPPFLAGS) $$($(PACKAGER_FLAGS) CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGER_FLAGS) LDFLAGS)"
	cmake --build build/packager

# Every test built with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan).
test-asan: check-deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

check-format: check-deps
	@scripts/check-format.sh

# clang-tidy (.clang-tidy) over the program's sources, with the build's compile commands; any
# finding fails.
tidy: build
	@scripts/tidy.sh $(BUILD_DIR)

# Each fuzzer for FUZZ_SECONDS, two at a time (build/fuzz); prints the executions each reached.
fuzz: check-deps
	cmake --preset fuzz -DBRUSVOL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz
	ctest --preset fuzz
	@awk '/^[0-9]+\/[0-9]+ Test: /{t=$$3} /number_of_executed_units/{print t ": " $$2 " executions"}' \
		build/fuzz/Testing/Temporary/LastTest.log

run: deps
	@$(MAKE) --no-print-directory build
	$(BUILD_DIR)/src/brusvol

# Pictures of the windows after a few calculations, drawn offscreen, into docs/screenshots/.
.PHONY: screenshots
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/ui/brusvol_screenshots docs/screenshots

# A Debian package of the program, in build/<preset>/package/.
package: build
	cmake --build --preset $(PRESET) --target package

# The benchmarks against their targets, built in build/bench (not part of `make test`).
.PHONY: bench
bench:
	@scripts/install-deps.sh --check bench
	cmake --preset bench
	cmake --build --preset bench
	@scripts/bench.py build/bench

# The logic and its tests cross-built with MinGW-w64 and run under Wine (not part of `make test`).
test-windows-core:
	@scripts/install-deps.sh --check windows-core
	cmake --preset windows-core
	cmake --build --preset windows-core
	ctest --preset windows-core

clean:
	rm -rf build
