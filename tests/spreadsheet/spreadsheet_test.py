#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tally sheet's CSV file and clipboard text as a real spreadsheet reads them.

brusvol_sheet_texts writes, for a list of each calculator and for each separator, the CSV file,
the clipboard's text and the page's table. LibreOffice Calc converts the CSV (';', UTF-8, Russian
locale) and the clipboard's text (tabs, UTF-8, the locale of its separator: Russian for the comma,
US English for the point) headless to .xlsx; the cells read back through openpyxl must hold the
page's figures, numbers as numbers, and the sums must agree: the pieces and (for logs exactly, for
boards within their rounding) the volumes of the groups add up to the totals, the sum is the total
times the price.

Usage: spreadsheet_test.py <brusvol_sheet_texts> <soffice> <work folder>
"""

import csv
import io
import os
import shutil
import subprocess
import sys
from decimal import Decimal, InvalidOperation

try:
    import openpyxl
except ImportError:
    sys.exit("python3-openpyxl is missing (scripts/install-deps.sh test installs it)")

LISTS = {
    "gost": "Кубатура (ГОСТ 2708-75)",
    "iso": "Кубатура (ISO 4480-83)",
    "boards": "Кубатура доски",
}
SEPARATORS = {"comma": ",", "point": "."}
RUSSIAN, US_ENGLISH = 1049, 1033
BOM = b"\xef\xbb\xbf"

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def convert(soffice, profile, field_separator, language, files, out):
    """LibreOffice's CSV import: field separator, '"' quotes, UTF-8 (76), from line 1."""
    in_filter = f"CSV:{field_separator},34,76,1,,{language}"
    subprocess.run([soffice, f"-env:UserInstallation={profile}", "--headless",
                    f"--infilter={in_filter}", "--convert-to", "xlsx", "--outdir", out, *files],
                   check=True, capture_output=True, timeout=600)


def cells(path):
    sheet = openpyxl.load_workbook(path, data_only=True).active
    rows = [list(row) for row in sheet.iter_rows(values_only=True)]
    for row in rows:
        while row and row[-1] is None:
            row.pop()
    return rows


def figure(text):
    """A figure of the page's table (either separator), or None for a text."""
    try:
        return Decimal(text.replace(",", "."))
    except InvalidOperation:
        return None


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def check_csv_bytes(where, data, tsv_text, separator):
    if not data.startswith(BOM) or data.count(BOM) != 1:
        fail(where, "does not begin with the one byte order mark of UTF-8")
    text = data.removeprefix(BOM).decode("utf-8")
    if not text.endswith("\r\n") or text.count("\n") != text.count("\r\n"):
        fail(where, "rows do not end in CRLF")
    records = list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))
    widths = {len(record) for record in records}
    if len(widths) != 1:
        fail(where, f"records of different widths {sorted(widths)}")
    if separator == ",":
        # With the comma in use the clipboard's cells are the CSV's, quoting undone.
        tsv = [line.split("\t") for line in tsv_text.split("\n")]
        width = max(widths)
        if [r + [""] * (width - len(r)) for r in tsv] != records:
            fail(where, "its cells are not the clipboard's")


def check_cells(where, rows, table, title):
    """The spreadsheet's rows against the page's table under the heading rows."""
    header = table[0]
    starts = [i for i, row in enumerate(rows) if row[:1] == [header[0]]]
    if not starts:
        fail(where, f"no header row {header[0]!r} in {rows}")
        return None
    top = starts[0]
    if rows[0] != [title]:
        fail(where, f"title row {rows[0]}, not {title!r}")
    if not any(row[:1] == ["Начат"] and len(row) == 2 for row in rows[:top]):
        fail(where, "no row «Начат» with its date")
    for offset, expected in enumerate(table):
        row = rows[top + offset] if top + offset < len(rows) else []
        row = row + [None] * (len(expected) - len(row))
        for column, (text, value) in enumerate(zip(expected, row)):
            number = figure(text) if offset > 0 else None
            if text == "":
                ok = value is None
            elif number is not None:
                ok = is_number(value) and value == float(number)
            else:
                ok = value == text
            if not ok:
                fail(where, f"row {top + offset + 1} column {column + 1}: {value!r} for {text!r}")
    return rows[top:top + len(table)]


def check_sums(where, rows, logs):
    header, body = rows[0], rows[1:]
    pieces_at, volume_at = header.index("Штук"), len(header) - 1
    total_at = [row[0] for row in body].index("Итого")
    groups, total = body[:total_at], body[total_at]
    pieces = sum(Decimal(str(row[pieces_at])) for row in groups)
    if pieces != Decimal(str(total[pieces_at])):
        fail(where, f"the groups' pieces add up to {pieces}, the total says {total[pieces_at]}")
    volume = sum(Decimal(str(row[volume_at])) for row in groups)
    # Logs: every group's volume is exact at 4 decimals; boards': each within half a unit.
    slack = Decimal(0) if logs else Decimal("0.00005") * len(groups)
    if abs(volume - Decimal(str(total[volume_at]))) > slack:
        fail(where, f"the groups' volumes add up to {volume}, the total says {total[volume_at]}")
    for row in groups:
        exact = Decimal(str(row[pieces_at])) * Decimal(str(row[volume_at - 1]))
        if logs and exact != Decimal(str(row[volume_at])):
            fail(where, f"{row}: the volume is not the pieces times one piece's")
    price_rows = body[total_at + 1:]
    if price_rows:
        price, amount = (Decimal(str(row[volume_at])) for row in price_rows)
        expected = Decimal(str(total[volume_at])) * price
        if abs(amount - expected) > Decimal("0.005") + Decimal("0.00005") * abs(price):
            fail(where, f"the sum {amount} is not the total times the price, {expected}")


def main():
    program, soffice, work = sys.argv[1:4]
    if shutil.which(soffice) is None:
        sys.exit(f"{soffice} is missing (Debian's libreoffice-calc-nogui; "
                 "scripts/install-deps.sh test installs it)")
    texts = os.path.join(work, "texts")
    out = os.path.join(work, "xlsx")
    for folder in (texts, out):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    subprocess.run([program, texts], check=True)
    # A profile of its own, kept between runs: LibreOffice's first start in it is slow.
    profile = "file://" + os.path.abspath(os.path.join(work, "profile"))

    def stems(name):
        return [os.path.join(texts, f"{lst}-{name}") for lst in LISTS]

    all_stems = stems("comma") + stems("point")
    convert(soffice, profile, 59, RUSSIAN, [s + ".csv" for s in all_stems],
            os.path.join(out, "csv"))
    for name, language in (("comma", RUSSIAN), ("point", US_ENGLISH)):
        convert(soffice, profile, 9, language, [s + ".tsv" for s in stems(name)],
                os.path.join(out, "tsv"))

    for lst, title in LISTS.items():
        for name, separator in SEPARATORS.items():
            stem = f"{lst}-{name}"
            with open(os.path.join(texts, stem + ".table"), encoding="utf-8") as f:
                table = [line.split("\t") for line in f.read().split("\n")]
            with open(os.path.join(texts, stem + ".tsv"), encoding="utf-8", newline="") as f:
                tsv_text = f.read()
            with open(os.path.join(texts, stem + ".csv"), "rb") as f:
                check_csv_bytes(stem + ".csv", f.read(), tsv_text, separator)
            for kind in ("csv", "tsv"):
                where = f"{stem}.{kind}"
                rows = check_cells(where, cells(os.path.join(out, kind, stem + ".xlsx")), table,
                                   title)
                if rows:
                    check_sums(where, rows, lst != "boards")
            print(f"{stem}: {len(table) - 1} rows of the sheet read back from the CSV and the "
                  "clipboard's text")
    if failures:
        print("\n".join(failures), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
