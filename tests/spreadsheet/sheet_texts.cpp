// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tally sheets of a few lists, as the page would hand them on, for the spreadsheet
// test: for each list and each separator, <list>-<separator>.csv (the CSV file),
// <list>-<separator>.tsv (the clipboard's text) and <list>-<separator>.table (the page's table,
// which holds the figures the spreadsheet should read).
// Usage: brusvol_sheet_texts <folder>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/board_tally.h"
#include "logic/log_tally.h"
#include "logic/sheet_export.h"
#include "logic/tally_sheet.h"

namespace {

using namespace brusvol;

// Texts written with '#' for the separator in use.
std::string WithSeparator(std::string text) {
    std::replace(text.begin(), text.end(), '#', DecimalSeparator());
    return text;
}

// 40 taps over mixed diameters of one stack, then lines of several logs on four-decimal cells.
std::vector<TLogEntry> GostList() {
    std::vector<TLogEntry> entries;
    for (int tap = 0; tap < 40; ++tap) {
        entries.push_back({"6", std::to_string(16 + (tap * 7) % 23), "1"});
    }
    for (const char *diameter : {"17", "19", "21", "23"}) {
        entries.push_back({"3", diameter, "12"});
        entries.push_back({"3,5", diameter, "7"});
    }
    entries.push_back({"4", "19", "3"});
    return entries;
}

std::vector<TLogEntry> IsoList() {
    return {{"4", "24", "15"}, {"3", "16", "40"},  {"6", "50", "2"}, {"4", "24", "5"},
            {"5", "33", "9"},  {"4,5", "20", "1"}, {"3", "16", "1"}, {"6", "30", "0"}};
}

std::vector<TBoardEntry> BoardList() {
    return {{WithSeparator("2#5"), "15", "600", "20"},
            {"5", "15", "600", "12"},
            {WithSeparator("2#50"), "15", "600", "4"},
            {"25", WithSeparator("12#5"), "100", "3"},
            {"5", "10", "400", "7"},
            {WithSeparator("#5"), "10", "300", "100"}};
}

void Write(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteSheet(const std::string &stem, const TTallySheet &sheet, const TSheetHeading &heading) {
    Write(stem + ".csv", CsvText(heading, sheet));
    Write(stem + ".tsv", ClipboardText(heading, sheet));
    Write(stem + ".table", PageTable(sheet));
}

TTallySheet LogSheetOf(const TLogVolumeTable &table, const std::vector<TLogEntry> &entries,
                       const std::string &price) {
    TLogTally tally(table);
    tally.Reset();
    for (const TLogEntry &e : entries) tally.Calculate(e.length, e.diameter, e.count);
    return LogSheet(table, entries, tally.Total(), price);
}

TTallySheet BoardSheetOf(const std::vector<TBoardEntry> &entries, const std::string &price) {
    TBoardTally tally;
    tally.Reset();
    for (const TBoardEntry &e : entries) tally.Calculate(e.width, e.height, e.length, e.count);
    return BoardSheet(entries, tally.Total(), price);
}

void WriteAll(const std::string &folder, char separator, const char *name) {
    SetDecimalSeparator(separator);
    const std::string stem = folder + "/";
    const std::string suffix = std::string("-") + name;
    WriteSheet(stem + "gost" + suffix, LogSheetOf(GostVolumes, GostList(), WithSeparator("1#5")),
               {"Кубатура (ГОСТ 2708-75)", "18.12.2026 07:40", "18.12.2026 11:05"});
    WriteSheet(stem + "iso" + suffix, LogSheetOf(IsoVolumes, IsoList(), "4250"),
               {"Кубатура (ISO 4480-83)", "17.12.2026 15:00", "Склад \"Север\"; 18.12"});
    WriteSheet(stem + "boards" + suffix, BoardSheetOf(BoardList(), WithSeparator("12500#75")),
               {"Кубатура доски", "18.12.2026 08:00", "18.12.2026 08:30"});
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: brusvol_sheet_texts <folder>\n", stderr);
        return 2;
    }
    WriteAll(argv[1], ',', "comma");
    WriteAll(argv[1], '.', "point");
    return 0;
}
