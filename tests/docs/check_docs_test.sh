#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether scripts/check-docs.py fails on each kind of fault, in a small checkout of the test's: a
# clean one, with what the script must accept (anchors of repeated and formatted headings, a link
# run across two lines, links in fenced code, `make -C`), passes; the same with one fault added,
# at the end of one of its documents, fails, naming the document, the line and the fault.
# Usage: check_docs_test.sh <check-docs.py> <work folder>
set -euo pipefail

script=$(realpath "$1")
work=$(realpath -m "$2")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

clean_tree() {
    local tree=$1
    rm -rf "$tree"
    mkdir -p "$tree/docs/screenshots" "$tree/tools"
    printf 'PNG' >"$tree/docs/screenshots/window.png"
    cat >"$tree/Makefile" <<'EOF'
.PHONY: build test
build:
test: build
	@echo test
EOF
    printf 'lint:\n' >"$tree/tools/Makefile"
    cat >"$tree/README.md" <<'EOF'
# The project

![The window](docs/screenshots/window.png) See [how it is
tested](docs/testing.md#the-suites), [how to help](CONTRIBUTING.md) and [the web](https://example.org/none).
`make test`, `make -C tools lint` and `make build && make test` run it.
EOF
    cat >"$tree/CONTRIBUTING.md" <<'EOF'
# Contributing

Back to [the project](README.md#the-project) and to [the `make` targets](docs/testing.md#the-make-targets).
EOF
    cat >"$tree/docs/testing.md" <<'EOF'
# Testing

## The suites

## The suites

## The `make` targets

The second [suites](#the-suites-1), the [picture](screenshots/window.png), [up](../README.md).

```
make build
[not a link](nowhere.md)
```
EOF
}

# name | document | the fault, added as a paragraph of its own ("\n" a new line) | what the output
# names after "<document>:<line>: " (the line of the paragraph, or of fenced code)
cases=(
    'a missing file|docs/testing.md|[gone](../docs/gone.md)|link to ../docs/gone.md: no such file in the checkout'
    'a missing file, the link run across two lines|README.md|[gone\nagain](docs/gone.md)|link to docs/gone.md: no such file in the checkout'
    'a missing picture|README.md|![gone](docs/screenshots/gone.png)|link to docs/screenshots/gone.png: no such file in the checkout'
    'a file outside the checkout|docs/testing.md|[outside](../../outside.md)|link to ../../outside.md: no such file in the checkout'
    'a wrong anchor|CONTRIBUTING.md|[suites](docs/testing.md#the-suite)|link to docs/testing.md#the-suite: testing.md has no heading with the anchor #the-suite'
    'a wrong anchor in the document itself|docs/testing.md|[third](#the-suites-2)|link to #the-suites-2: testing.md has no heading with the anchor #the-suites-2'
    'an unknown make target|README.md|`make tests`|make tests: no such target in Makefile'
    'an unknown make target in fenced code|docs/testing.md|```\nmake tests\n```|make tests: no such target in Makefile'
    'an unknown target of another Makefile|CONTRIBUTING.md|`make -C tools test`|make test: no such target in tools/Makefile'
)

tree="$work/checkout"
clean_tree "$tree"
touch "$work/outside.md"
# Named as given, relative or absolute.
for given in "$tree" checkout; do
    if ! (cd "$work" && python3 "$script" "$given") >"$work/out" 2>&1 ||
        ! grep -q "resolve" "$work/out"; then
        fail "the clean checkout as $given: $(cat "$work/out")"
    fi
done

for row in "${cases[@]}"; do
    IFS='|' read -r name doc fault message <<<"$row"
    clean_tree "$tree"
    line=$(($(wc -l <"$tree/$doc") + 2))
    [[ $fault == '```'* ]] && line=$((line + 1))
    printf '\n%b\n' "$fault" >>"$tree/$doc"
    if python3 "$script" "$tree" >"$work/out" 2>&1; then
        fail "$name: passed: $(cat "$work/out")"
    elif ! grep -qxF -- "$doc:$line: $message" "$work/out"; then
        fail "$name: the output does not say '$doc:$line: $message': $(cat "$work/out")"
    fi
done

[ $failures -eq 0 ] && echo "check-docs: the clean checkout passed, ${#cases[@]} faults failed"
exit $((failures > 0))
