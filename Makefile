# SPDX-License-Identifier: GPL-3.0-or-later
# The one entry point: `make run` and `make test` install what is missing, then build; the other
# targets only say what is missing (never sudo). `make run` installs only what building and running
# need (scripts/install-deps.sh run), `make test` the test tools too.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

FUZZ_SECONDS ?= 60

.PHONY: all deps check-deps configure build test run clean test-windows-core test-asan check-format \
	tidy fuzz package build-packager

all: build

deps:
	@scripts/install-deps.sh test

check-deps:
	@scripts/install-deps.sh --check test

configure: check-deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# The whole suite (the web edition built first, for its tests in Chromium, Firefox and WebKit), the
# logic's tests built for arm64 and for WebAssembly, then the format and clang-tidy checks, again
# under the sanitizers, 10 s of each fuzzer and the packager's build.
test: deps
	@$(MAKE) --no-print-directory build
	@$(MAKE) --no-print-directory web web-test-tools
	ctest --preset $(PRESET) --output-on-failure
	@$(MAKE) --no-print-directory test-arm64-core
	@$(MAKE) --no-print-directory test-wasm-core
	@$(MAKE) --no-print-directory test-windows-if-at-hand
	@$(MAKE) --no-print-directory check-format
	@$(MAKE) --no-print-directory tidy
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10
	@$(MAKE) --no-print-directory build-packager

# The web edition's test tools: the npm packages that tests/web/package-lock.json pins, installed
# into tests/web/node_modules whenever the lock file changes.
WEB_TEST_TOOLS := tests/web/node_modules/.package-lock.json
.PHONY: web-test-tools web-audit
web-test-tools: $(WEB_TEST_TOOLS)
$(WEB_TEST_TOOLS): tests/web/package-lock.json
	@scripts/install-deps.sh --check web
	cd tests/web && npm ci --no-audit --no-fund
	@touch $@

# Lighthouse's mobile audit of the web edition in Debian's Chromium: prints the performance,
# accessibility and best practices scores, and fails below 95, 100 and 100.
web-audit: web web-test-tools
	node tests/web/audit.mjs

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

# The program alone: its tests' tools (GoogleTest among them) come with `make test`.
run:
	@scripts/install-deps.sh run
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target brusvol
	$(BUILD_DIR)/src/brusvol

# Pictures of the windows after a few calculations, drawn offscreen, into docs/screenshots/; the
# main window and the ISO window at a display scale of 200 % into docs/screenshots/scale-200/, and
# in a dark and a high-contrast palette into docs/screenshots/dark/ and contrast/.
.PHONY: screenshots
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/ui/brusvol_screenshots docs/screenshots
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/ui/brusvol_screenshots --scale 2 \
		docs/screenshots/scale-200
	for scheme in dark contrast; do \
		QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/ui/brusvol_screenshots --scheme $$scheme \
			docs/screenshots/$$scheme || exit 1; \
	done

# A Debian package of the program, in build/<preset>/package/.
package: build
	cmake --build --preset $(PRESET) --target package

# The software extended arithmetic against the x87, bit for bit: COMPARISONS operations of each
# kind (default 10^8), on every core; prints each kind's differences and rate (not part of
# `make test`, which compares a short slice).
COMPARISONS ?= 100000000
.PHONY: compare-extended
compare-extended: build
	$(BUILD_DIR)/tests/extended/brusvol_extended_compare $(COMPARISONS)

# The benchmarks against their targets, built in build/bench (not part of `make test`).
.PHONY: bench
bench:
	@scripts/install-deps.sh --check bench
	cmake --preset bench
	cmake --build --preset bench
	@scripts/bench.py build/bench

# The logic and its tests cross-built for 64-bit ARM Linux and run under qemu (part of `make test`).
.PHONY: test-arm64-core test-wasm-core
test-arm64-core:
	@scripts/install-deps.sh --check arm64-core
	cmake --preset arm64-core
	cmake --build --preset arm64-core
	ctest --preset arm64-core

# The whole program for 64-bit ARM Linux against Debian's arm64 Qt (build/arm64), and its tests:
# the programs under qemu, the packaging checks (lintian on the arm64 package among them) with this
# machine's tools; all but the screen reader test, which starts the program itself (not part of
# `make test`; scripts/install-deps.sh arm64 installs what it needs).
.PHONY: test-arm64 arm64 package-arm64
arm64:
	@scripts/install-deps.sh --check arm64
	cmake --preset arm64
	cmake --build --preset arm64

test-arm64: arm64
	ctest --preset arm64

# The arm64 Debian package, build/arm64/package/brusvol_<version>_arm64.deb.
package-arm64: arm64
	cmake --build --preset arm64 --target package

# The logic and its tests built for WebAssembly with emscripten and run under Node (part of
# `make test`).
test-wasm-core:
	@scripts/install-deps.sh --check wasm
	cmake --preset wasm-core
	cmake --build --preset wasm-core
	ctest --preset wasm-core

# The logic and its tests cross-built with MinGW-w64 and run under Wine (not part of `make test`).
test-windows-core:
	@scripts/install-deps.sh --check windows-core
	cmake --preset windows-core
	cmake --build --preset windows-core
	ctest --preset windows-core

# The Windows program, build/windows/src/brusvol.exe: one file with Qt linked in statically.
.PHONY: windows qt-mingw
windows:
	@scripts/install-deps.sh --check windows
	@scripts/qt-mingw.sh --check >/dev/null
	cmake --preset windows
	cmake --build --preset windows

# The Windows program's tests under Wine, in one session (scripts/wine-session.sh): the logic, the
# window tests on the Windows API, the program file's imports and version record. Builds the static
# Qt for MinGW first when none is at hand.
WINDOWS_SESSION := scripts/wine-session.sh $(CURDIR)/build/windows/wineprefix
.PHONY: test-windows test-windows-if-at-hand screenshots-windows
test-windows:
	@scripts/install-deps.sh --check windows
	@scripts/qt-mingw.sh --build >/dev/null
	cmake --preset windows
	cmake --build --preset windows
	$(WINDOWS_SESSION) ctest --preset windows

# Part of `make test`, which installs what they need: the Windows tests when a Qt for MinGW of the
# host tools' version is at hand (never building one); otherwise one line says why not.
test-windows-if-at-hand:
	@if why=$$(scripts/qt-mingw.sh --check 2>&1 >/dev/null); then \
		scripts/install-deps.sh windows && $(MAKE) --no-print-directory test-windows; \
	else echo "Windows tests skipped: $$why"; fi

# The four windows drawn by the Windows program under Wine, into docs/screenshots/windows/; the
# main window and the ISO window in Windows' dark mode and with a contrast theme's colours into
# docs/screenshots/windows/dark/ and contrast/, and at 200 % into
# docs/screenshots/windows/scale-200/: a Wine prefix of its own at 192 dots per inch, where Qt
# takes the scale from the system (--scale 1 adds none of its own and draws only those two windows).
screenshots-windows: windows
	$(WINDOWS_SESSION) wine build/windows/tests/ui/brusvol_screenshots.exe \
		Z:$(CURDIR)/docs/screenshots/windows
	for scheme in dark contrast; do \
		$(WINDOWS_SESSION) wine build/windows/tests/ui/brusvol_screenshots.exe --scheme $$scheme \
			Z:$(CURDIR)/docs/screenshots/windows/$$scheme || exit 1; \
	done
	LOGPIXELS=192 scripts/wine-session.sh $(CURDIR)/build/windows/wineprefix-200 \
		wine build/windows/tests/ui/brusvol_screenshots.exe --scale 1 \
		Z:$(CURDIR)/docs/screenshots/windows/scale-200

# The Windows installer and portable archive, in build/windows/package/.
.PHONY: package-windows
package-windows: windows
	cmake --build --preset windows --target package

# Builds the static Qt for MinGW of the host tools' version from the running release's own source
# package into the cache (30-50 minutes), unless one is at hand already.
qt-mingw:
	@scripts/install-deps.sh --check windows
	@scripts/qt-mingw.sh --build

clean:
	rm -rf build

# Two fresh clones of HEAD in differently named folders under build/reproducible/, built one after
# the other (make package, make package-windows), their .deb, brusvol.exe, zip and installer
# compared (scripts/check-reproducible.sh; not part of `make test`).
.PHONY: check-reproducible
check-reproducible:
	@scripts/install-deps.sh --check test
	@scripts/install-deps.sh --check windows
	@scripts/check-reproducible.sh build/reproducible

# `CI=true make test` from scratch on a fresh minimal Debian 13, with a fresh clone of HEAD and a
# read-only ../shared beside it (scripts/debian-chroot.sh; needs root; not part of `make test`).
.PHONY: test-debian13
test-debian13:
	@scripts/debian-chroot.sh trixie CI=true make test

# The web edition: the page and the logic as WebAssembly in build/web/, and build/web/brusvol.html,
# the same page in one file (`make test` builds it for the browser tests). Debian's emscripten keeps its prebuilt
# libraries in a cache that only root may lock: the build uses a copy of symbolic links to them
# under build/, and Debian's Node modules (NODE_PATH) whichever Node runs it.
EM_CACHE_DIR := build/emscripten-cache
.PHONY: web web-serve
web:
	@scripts/install-deps.sh --check web
	@if [ ! -e $(EM_CACHE_DIR)/sysroot ]; then \
		mkdir -p $(EM_CACHE_DIR) && \
		cp -as "$$(env -u EM_CACHE em-config CACHE)/." $(EM_CACHE_DIR)/ && \
		rm -f $(EM_CACHE_DIR)/cache.lock && touch $(EM_CACHE_DIR)/cache.lock; \
	fi
	cmake --preset web
	cmake --build --preset web

# Pictures of the web edition at 360 x 640 after a calculation, light and dark, in Chromium
# (iso-light.png, board-dark.png, ...) and in WebKit (webkit-iso-light.png, ...), and of the page
# whose policy keeps its logic from loading (cannot-run.png, webkit-cannot-run.png), into
# docs/screenshots/web/.
.PHONY: screenshots-web
screenshots-web: web web-test-tools
	node tests/web/screenshots.mjs docs/screenshots/web

# The web edition served on http://127.0.0.1:8000/ (this machine only) until interrupted.
web-serve: web
	python3 -m http.server --bind 127.0.0.1 --directory build/web 8000
