#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition's assembly (src/web/assemble_site.py) on the built logic: the same sources give
the same bytes wherever they lie, any changed file gives the service worker a new cache name (so
that phones fetch the new build), and an edition over the size limits is refused.
Usage: assembly_test.py <assemble_site.py> <built edition> <source tree>"""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ASSEMBLE, BUILT, SOURCES = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
PAGE_FILES = tuple(sorted(path.name for path in (SOURCES / "web").iterdir() if path.is_file()))


class Assembly(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="brusvol-assembly-"))
        self.addCleanup(shutil.rmtree, self.work)
        self.inputs = self.work / "in"
        (self.inputs / "pages").mkdir(parents=True)
        for name in PAGE_FILES:
            shutil.copyfile(SOURCES / "web" / name, self.inputs / "pages" / name)
        for name in ("brusvol-logic.js", "brusvol-logic.wasm"):
            shutil.copyfile(BUILT / name, self.inputs / name)
        shutil.copyfile(SOURCES / "packaging" / "icons" / "brusvol.svg", self.inputs / "brusvol.svg")

    def assemble(self, out):
        return subprocess.run(
            [sys.executable, ASSEMBLE, "--pages", self.inputs / "pages",
             "--logic", self.inputs / "brusvol-logic.js", "--icon", self.inputs / "brusvol.svg",
             "--rsvg-convert", shutil.which("rsvg-convert") or "rsvg-convert",
             "--version", "1.2.3.4", "--out", self.work / out],
            capture_output=True, text=True, check=False)

    def built(self, out):
        result = self.assemble(out)
        self.assertEqual(result.returncode, 0, result.stderr)
        folder = self.work / out
        return {path.relative_to(folder).as_posix(): path.read_bytes()
                for path in sorted(folder.rglob("*")) if path.is_file()}

    def cache_name(self, out):
        worker = (self.work / out / "sw.js").read_text(encoding="utf-8")
        found = re.search(r'const CACHE = "([^"]+)"', worker)
        self.assertIsNotNone(found, "no cache name in sw.js")
        return found.group(1)

    def test_the_same_sources_give_the_same_bytes_in_any_folder(self):
        first = self.built("one")
        second = self.built("another/folder")
        self.assertEqual(sorted(first), sorted(second))
        for name, content in first.items():
            self.assertEqual(content, second[name], name)

    def test_any_changed_file_gives_a_new_cache_name(self):
        self.built("before")
        before = self.cache_name("before")
        changed = [*(f"pages/{name}" for name in PAGE_FILES if name != "sw.js"),
                   "brusvol-logic.js", "brusvol-logic.wasm", "brusvol.svg"]
        for name in changed:
            with self.subTest(file=name):
                path = self.inputs / name
                kept = path.read_bytes()
                # A line more, a byte past the module's end, another colour in the icon.
                if name.endswith(".svg"):
                    path.write_bytes(re.sub(rb'fill="#[0-9a-fA-F]+"', b'fill="#123456"', kept, count=1))
                else:
                    path.write_bytes(kept + (b"\0" if name.endswith(".wasm") else b"\n"))
                try:
                    self.built("after")
                    self.assertNotEqual(self.cache_name("after"), before)
                finally:
                    path.write_bytes(kept)

    def test_an_edition_over_either_limit_is_refused(self):
        # Noise that does not compress in a file that brusvol.html leaves out; zeros that do in
        # the module, which brusvol.html carries as base64.
        with open("/dev/urandom", "rb") as noise:
            grown = {"the files compressed": ("pages/manifest.webmanifest", noise.read(250 * 1024)),
                     "brusvol.html": ("brusvol-logic.wasm", bytes(400 * 1024))}
        for limit, (name, more) in grown.items():
            with self.subTest(limit=limit):
                path = self.inputs / name
                kept = path.read_bytes()
                path.write_bytes(kept + more)
                try:
                    result = self.assemble("big")
                finally:
                    path.write_bytes(kept)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("over the limits", result.stderr)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
