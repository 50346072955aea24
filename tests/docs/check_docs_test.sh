#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether scripts/check-docs.py fails on each kind of fault, in a small checkout of the test's: a
# clean one, with what the script must accept (anchors of repeated and formatted headings, a link
# run across two lines, a mail address, links in code, `make -C`, several commands on one line),
# passes; the same with one fault added at the end of one of its documents, or a document
# removed, fails, naming the document, the line and the fault.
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
    printf 'GPL\n' >"$tree/LICENSE"
    cat >"$tree/Makefile" <<'EOF'
TOOLS := tools
.PHONY: build test
build:
test: build
	@echo test
EOF
    printf 'lint:\n' >"$tree/tools/Makefile"
    cat >"$tree/README.md" <<'EOF'
# The project

![The window](docs/screenshots/window.png) See [how it is
tested](docs/testing.md#the-suites), [how to help](CONTRIBUTING.md), [the licence](LICENSE), [the
web](https://example.org/none) and [mail](mailto:someone@example.org).
`make test`, `make -C tools lint` and `make build && make test` run it; `[not a link](nowhere.md)`.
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
# not a heading
make build
[not a link](nowhere.md)
```
EOF
}

# name | document | the fault, added as a paragraph of its own ("\n" a new line; none: the
# document removed) | what the output names after "<document>:<line>: " (the line of the
# paragraph, or of fenced code) or "<document>: "
cases=(
    'a missing file|docs/testing.md|[notice](NOTICE)|link to NOTICE: no such file in the checkout'
    'a missing file, the link run across two lines|README.md|[gone\nagain](docs/gone.md)|link to docs/gone.md: no such file in the checkout'
    'a missing picture|README.md|![gone](docs/screenshots/gone.png)|link to docs/screenshots/gone.png: no such file in the checkout'
    'a file outside the checkout|docs/testing.md|[outside](../../outside.md)|link to ../../outside.md: no such file in the checkout'
    'a wrong anchor|CONTRIBUTING.md|[suites](docs/testing.md#the-suite)|link to docs/testing.md#the-suite: testing.md has no heading with the anchor #the-suite'
    'a wrong anchor in the document itself|docs/testing.md|[third](#the-suites-2)|link to #the-suites-2: testing.md has no heading with the anchor #the-suites-2'
    'an anchor of a line of fenced code|docs/testing.md|[fenced](#not-a-heading)|link to #not-a-heading: testing.md has no heading with the anchor #not-a-heading'
    'an unknown make target|README.md|`make tests`|make tests: no such target in Makefile'
    'an unknown make target in fenced code|docs/testing.md|```\nmake tests\n```|make tests: no such target in Makefile'
    'an unknown target of another Makefile|CONTRIBUTING.md|`make -C tools test`|make test: no such target in tools/Makefile'
    'a variable of the Makefile named as a target|README.md|`make TOOLS`|make TOOLS: no such target in Makefile'
    'a document missing|CONTRIBUTING.md||missing'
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
    if [ -z "$fault" ]; then
        rm "$tree/$doc"
        expected="$doc: $message"
    else
        line=$(($(wc -l <"$tree/$doc") + 2))
        [[ $fault == '```'* ]] && line=$((line + 1))
        printf '\n%b\n' "$fault" >>"$tree/$doc"
        expected="$doc:$line: $message"
    fi
    if python3 "$script" "$tree" >"$work/out" 2>&1; then
        fail "$name: passed: $(cat "$work/out")"
    elif ! grep -qxF -- "$expected" "$work/out"; then
        fail "$name: the output does not say '$expected': $(cat "$work/out")"
    fi
done

[ $failures -eq 0 ] && echo "check-docs: the clean checkout passed, ${#cases[@]} faults failed"
exit $((failures > 0))
