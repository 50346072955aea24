#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Assembles the web edition: the page's files, the logic's script and WebAssembly, the icons
drawn from the program's SVG icon, index.html with its two log sections written from one
description (log-section.html) and each calculator's tally sheet from another (sheet.html), the service worker with the list of files and a cache name
that changes with any of them, and brusvol.html, the same page in one file. Nothing here depends
on the clock or on where the sources lie, so two builds of the same sources give the same bytes.
Fails when the edition outgrows what a phone should fetch."""

import argparse
import base64
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

ICON_SIDES = (192, 512)
# The whole edition, compressed, and the one-file page as it stands.
MAX_COMPRESSED = 200 * 1024
MAX_SINGLE_FILE = 400 * 1024


def draw_icons(rsvg_convert, svg, out):
    names = []
    for side in ICON_SIDES:
        name = f"icon-{side}.png"
        subprocess.run([rsvg_convert, "--width", str(side), "--height", str(side),
                        "--output", str(out / name), str(svg)], check=True)
        names.append(name)
    return names


# <!--@log-section id="iso" title="..." standard="..." [hidden]-->: one log calculator's section.
LOG_SECTION = re.compile(r'<!--@log-section id="([a-z]+)" title="([^"]*)" standard="([^"]*)"( hidden)?-->')


def expand_log_sections(index, template):
    def section(match):
        ident, title, standard, hidden = match.groups()
        return (template.replace("@ID@", ident).replace("@TITLE@", title)
                .replace("@STANDARD@", standard).replace("@HIDDEN@", hidden or ""))
    expanded, count = LOG_SECTION.subn(section, index)
    if count != 2:
        sys.exit(f"assemble_site: index.html describes {count} log sections, not 2")
    return expanded


# <!--@sheet id="iso"-->: a calculator's tally sheet.
SHEET = re.compile(r'<!--@sheet id="([a-z]+)"-->')


def expand_sheets(index, template):
    expanded, count = SHEET.subn(lambda match: template.replace("@ID@", match.group(1)), index)
    if count != 3:
        sys.exit(f"assemble_site: index.html has {count} tally sheets, not 3")
    return expanded


def page_scripts(index):
    """The scripts index.html loads, in order."""
    return re.findall(r'<script src="([^"]+)" defer></script>', index)


def csp_hash(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


def single_file(index, style, scripts, wasm):
    """The page with its style, scripts and WebAssembly inline (the last as base64 in a data
    block, which the page hands to the logic's loader), without the manifest, icons and service
    worker, which a page opened from a file cannot have; its policy allows just these inline
    parts by their hashes."""
    page = index.replace("</body>", '<script type="application/octet-stream" id="logic-wasm">'
                         + base64.b64encode(wasm).decode("ascii") + "</script>\n</body>")
    page = re.sub(r'\s*<link rel="(manifest|icon|apple-touch-icon)"[^>]*>', "", page)
    page = page.replace('<link rel="stylesheet" href="style.css">', f"<style>{style}</style>")
    for name, code in scripts.items():
        tag = f'<script src="{name}" defer></script>'
        if tag not in page:
            sys.exit(f"assemble_site: index.html has no {tag}")
        # Inline scripts cannot be deferred: they go to the end of the body, in the same order.
        page = page.replace(tag, "")
        safe = code.replace("</script", "<\\/script")
        page = page.replace("</body>", f"<script>{safe}</script>\n</body>")
    policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', page)
    if not policy:
        sys.exit("assemble_site: index.html has no Content-Security-Policy")
    inline_scripts = " ".join(csp_hash(code.replace("</script", "<\\/script"))
                              for code in scripts.values())
    single_policy = ("default-src 'none'; "
                     f"script-src 'wasm-unsafe-eval' {inline_scripts}; "
                     f"style-src {csp_hash(style)}; "
                     "base-uri 'none'; form-action 'none'")
    return page.replace(policy.group(0),
                        f'<meta http-equiv="Content-Security-Policy" content="{single_policy}">')


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pages", type=pathlib.Path, required=True)
    parser.add_argument("--logic", type=pathlib.Path, required=True)
    parser.add_argument("--icon", type=pathlib.Path, required=True)
    parser.add_argument("--rsvg-convert", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", type=pathlib.Path, required=True)
    args = parser.parse_args()

    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    index = expand_log_sections((args.pages / "index.html").read_text(encoding="utf-8"),
                                (args.pages / "log-section.html").read_text(encoding="utf-8"))
    index = expand_sheets(index, (args.pages / "sheet.html").read_text(encoding="utf-8"))
    (out / "index.html").write_text(index, encoding="utf-8")
    logic_js = args.logic.name
    page_js = [name for name in page_scripts(index) if name != logic_js]
    for name in ("style.css", "manifest.webmanifest", *page_js):
        shutil.copyfile(args.pages / name, out / name)
    logic_wasm = args.logic.with_suffix(".wasm").name
    shutil.copyfile(args.logic, out / logic_js)
    shutil.copyfile(args.logic.with_suffix(".wasm"), out / logic_wasm)
    icons = draw_icons(args.rsvg_convert, args.icon, out)

    # Every file the page needs, and "./" for the page itself; the cache's name carries the
    # version and a digest of them all, so that any change brings a new cache.
    files = ["index.html", "style.css", *page_scripts(index), logic_wasm, "manifest.webmanifest",
             *icons]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    cache = f"brusvol-{args.version}-{digest.hexdigest()[:16]}"
    worker = (args.pages / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@CACHE_NAME@", json.dumps(cache))
    worker = worker.replace("@FILES@", json.dumps(["./", *files]))
    (out / "sw.js").write_text(worker, encoding="utf-8")

    style = (args.pages / "style.css").read_text(encoding="utf-8")
    scripts = {name: (out / name).read_text(encoding="utf-8") for name in page_scripts(index)}
    wasm = (out / logic_wasm).read_bytes()
    (out / "brusvol.html").write_text(single_file(index, style, scripts, wasm), encoding="utf-8")

    def gzipped(name):
        return len(gzip.compress((out / name).read_bytes(), 9, mtime=0))

    compressed = sum(gzipped(name) for name in [*files, "sw.js"])
    single = (out / "brusvol.html").stat().st_size
    print(f"web edition: the page's files {compressed} bytes with gzip -9; brusvol.html "
          f"{single} bytes, {gzipped('brusvol.html')} with gzip -9")
    if compressed > MAX_COMPRESSED or single > MAX_SINGLE_FILE:
        sys.exit(f"assemble_site: over the limits ({MAX_COMPRESSED} bytes compressed, "
                 f"{MAX_SINGLE_FILE} bytes for brusvol.html)")

if __name__ == "__main__":
    main()
