# The one entry point: `make run` and `make test` install what is missing, then build.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build test run clean test-windows-core test-asan check-format package

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# The whole suite, then the format check and the whole suite again under the sanitizers.
test: build
	ctest --preset $(PRESET) --output-on-failure
	@$(MAKE) --no-print-directory check-format
	@$(MAKE) --no-print-directory test-asan

# Every test built with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan).
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

check-format: deps
	@scripts/check-format.sh

run: build
	$(BUILD_DIR)/src/brusvol

# A Debian package of the program, in build/<preset>/package/.
package: build
	cmake --build --preset $(PRESET) --target package

# The logic and its tests cross-built with MinGW-w64 and run under Wine (not part of `make test`).
test-windows-core:
	@scripts/install-deps.sh windows-core
	cmake --preset windows-core
	cmake --build --preset windows-core
	ctest --preset windows-core

clean:
	rm -rf build
