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

# The whole suite (the web edition built first, for its tests in Chromium), then the format and
# clang-tidy checks, again under the sanitizers, 10 s of each fuzzer and the packager's build.
test: deps
	@$(MAKE) --no-print-directory build
	@$(MAKE) --no-print-directory web web-test-tools
	ctest --preset $(PRESET) --output-on-failure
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
