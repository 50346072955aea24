# The one entry point: `make run` and `make test` install what is missing, then build.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build test run clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET) --output-on-failure

run: build
	@echo "Brusvol's windows are not built yet: the logic library and its tests are built."

clean:
	rm -rf build
