// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into the logic: C functions that take and give UTF-8 texts. Every line,
// total and message the page shows is made here or in the logic; a failed calculation is caught
// here and comes back as its error box's text, so no exception ever reaches JavaScript.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "logic/board_tally.h"
#include "logic/log_tally.h"
#include "logic/log_volume_tables.h"
#include "logic/numeric_text.h"
#include "version.h"

namespace {

using brusvol::CalculationError;
using brusvol::TTallyResult;

// The calculators by the numbers the page passes.
enum class TCalculator : std::uint8_t { Iso = 0, Gost = 1, Board = 2 };

// The page's three calculators; small values, so that the rehearsal below can keep a copy.
struct TTallies {
    brusvol::TLogTally iso{brusvol::IsoVolumes};
    brusvol::TLogTally gost{brusvol::GostVolumes};
    brusvol::TBoardTally board;
};
TTallies tallies;

// What the last call gives the page: up to two texts (a line and a total, a total alone, a
// message, a filtered field) and a field's cursor. They stay valid until the next call.
struct TReply {
    std::string first;
    std::string second;
    std::size_t cursor = 0;
};
TReply reply;

// The answer of a call that can fail: 0 with the reply set, 1 with the error box's text.
enum TOutcome : std::uint8_t { Done = 0, Failed = 1 };

template <typename Step>
int Answer(Step step) {
    try {
        step();
        return Done;
    } catch (const CalculationError &failure) {
        reply = {brusvol::ErrorBoxText(failure.what()), {}, 0};
    } catch (const std::exception &failure) {
        // As the desktop program's handler words a failure that no calculation names.
        const std::string text = brusvol::ErrorBoxText(failure.what());
        reply = {"В программе произошла внутренняя ошибка: " + text, {}, 0};
    }
    return Failed;
}

brusvol::TLogTally *LogTally(int calculator) {
    switch (static_cast<TCalculator>(calculator)) {
        case TCalculator::Iso:
            return &tallies.iso;
        case TCalculator::Gost:
            return &tallies.gost;
        case TCalculator::Board:
            break;
    }
    return nullptr;
}

// The size fields' filter on the web: a point becomes the separator before the desktop's filter
// runs, as many phone keyboards have no comma; what is kept is written with the separator.
std::string KeepSizeChars(std::string_view text) {
    std::string comma(text);
    std::replace(comma.begin(), comma.end(), '.', ',');
    std::string kept = brusvol::KeepDecimalChars(comma);
    std::replace(kept.begin(), kept.end(), ',', brusvol::DecimalSeparator());
    return kept;
}

std::string Joined(const auto &items) {
    std::string joined;
    for (const std::string_view item : items) joined.append(item).push_back('\n');
    if (!joined.empty()) joined.pop_back();
    return joined;
}

const char *Text(std::string_view text) {
    reply.first = text;
    return reply.first.c_str();
}

}  // namespace

// The functions that BrusvolRehearse calls stay out of line (noinline), so that the rehearsal runs
// and the browser compiles the very functions that the page calls.
extern "C" {

// The decimal separator as the browser's language writes it: one ASCII character, else the point.
void BrusvolSetSeparator(const char *setting) {
    const std::string_view text(setting);
    const bool single = text.size() == 1 && static_cast<unsigned char>(text.front()) < 0x80;
    brusvol::SetDecimalSeparator(single ? text.front() : '.');
}

// A calculation: a log's length, diameter and count (d unused), or a board's width, height,
// length and count. Done gives the line and the total's text.
[[gnu::noinline]] int BrusvolCalculate(int calculator, const char *a, const char *b, const char *c,
                                       const char *d) {
    return Answer([&] {
        brusvol::TLogTally *log = LogTally(calculator);
        const TTallyResult result =
            log != nullptr ? log->Calculate(a, b, c) : tallies.board.Calculate(a, b, c, d);
        reply = {result.line, result.totalText, 0};
    });
}

// Takes the last log calculation off; gives the total's text.
[[gnu::noinline]] int BrusvolUndo(int calculator) {
    return Answer([&] {
        brusvol::TLogTally *log = LogTally(calculator);
        reply = {log != nullptr ? log->Undo() : std::string(brusvol::kNoTotalText), {}, 0};
    });
}

[[gnu::noinline]] int BrusvolUndoAvailable(int calculator) {
    const brusvol::TLogTally *log = LogTally(calculator);
    return log != nullptr && log->UndoAvailable() ? 1 : 0;
}

// Starts a calculator's list again; gives the total's text.
[[gnu::noinline]] int BrusvolClear(int calculator) {
    return Answer([&] {
        brusvol::TLogTally *log = LogTally(calculator);
        reply = {log != nullptr ? log->Reset() : tallies.board.Reset(), {}, 0};
    });
}

// Done gives the message telling how many such boards make a cubic metre.
[[gnu::noinline]] int BrusvolBoardsPerCubicMetre(const char *width, const char *height,
                                                 const char *length) {
    return Answer([&] {
        std::string message = tallies.board.BoardsPerCubicMetre(width, height, length);
        reply = {std::move(message), {}, 0};
    });
}

// A field's text after its filter (count 0: digits; size 1: digits and the separator), and where
// the cursor goes; the cursor counts the UTF-8 bytes before it.
[[gnu::noinline]] int BrusvolFilter(int field, const char *text, std::size_t cursor) {
    return Answer([&] {
        const brusvol::TFilteredText kept =
            brusvol::FilterInput(field == 1 ? &KeepSizeChars : &brusvol::KeepDigits, text, cursor);
        reply = {kept.text, {}, kept.cursor};
    });
}

// Runs every path of one part (0 ISO, 1 GOST, 2 boards, 3 the filters) once, through the very
// functions the page calls, so that the browser has compiled them before the first real call; then
// puts the tallies, the reply and the separator back as they were.
void BrusvolRehearse(int part) {
    const TTallies keptTallies = tallies;
    const TReply keptReply = reply;
    const char keptSeparator = brusvol::DecimalSeparator();
    brusvol::SetDecimalSeparator(',');
    switch (part) {
        case 0:
        case 1:
            BrusvolCalculate(part, "3,5", "20", "2", "");
            BrusvolUndoAvailable(part);
            BrusvolUndo(part);
            BrusvolCalculate(part, "3,5", "20", "", "");  // the failure path
            BrusvolClear(part);
            break;
        case 2:
            BrusvolCalculate(2, "10", "5", "600", "2");
            BrusvolBoardsPerCubicMetre("10", "5", "600");
            BrusvolCalculate(2, "10", "5", "", "2");
            BrusvolClear(2);
            break;
        default:
            BrusvolFilter(0, "12a", 3);
            BrusvolFilter(1, "2.5", 3);
            break;
    }
    brusvol::SetDecimalSeparator(keptSeparator);
    reply = keptReply;
    tallies = keptTallies;
}

const char *BrusvolReplyText(int which) {
    return which == 0 ? reply.first.c_str() : reply.second.c_str();
}

std::size_t BrusvolReplyCursor() { return reply.cursor; }

// The log windows' items, one a line: lengths (0) or diameters (1).
const char *BrusvolItems(int which) {
    return Text(which == 0 ? Joined(brusvol::TLogVolumeTable::LengthKeys())
                           : Joined(brusvol::TLogVolumeTable::DiameterKeys()));
}

const char *BrusvolVersion() { return BRUSVOL_VERSION; }

// The main window's link: its caption, then the address it opens.
const char *BrusvolMakerCaption() { return "Разработано:   " BRUSVOL_WEB_DOMAIN; }
const char *BrusvolMakerAddress() { return "https://" BRUSVOL_WEB_DOMAIN "/"; }

}  // extern "C"
