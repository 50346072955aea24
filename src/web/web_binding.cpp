// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into the logic: C functions that take and give UTF-8 texts. Every line,
// total, sheet and message the page shows is made here or in the logic; a failed calculation is
// caught here and comes back as a heading naming its field and its error box's text, so no
// exception ever reaches JavaScript.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/board_tally.h"
#include "logic/exact_decimal.h"
#include "logic/log_tally.h"
#include "logic/log_volume_tables.h"
#include "logic/numeric_text.h"
#include "logic/sheet_export.h"
#include "logic/tally_pieces.h"
#include "logic/tally_sheet.h"
#include "version.h"

namespace {

using brusvol::CalculationError;
using brusvol::TTallyResult;

// The calculators by the numbers the page passes.
enum class TCalculator : std::uint8_t { Iso = 0, Gost = 1, Board = 2 };

// A calculator: its tally, and beside it the entries still in its list, for the pieces and the
// sheet.
struct TLogCalculator {
    const brusvol::TLogVolumeTable *table;
    brusvol::TLogTally tally{*table};
    std::vector<brusvol::TLogEntry> entries{};
};
struct TBoardCalculator {
    brusvol::TBoardTally tally;
    std::vector<brusvol::TBoardEntry> entries;
};

// The page's three calculators; values, so that the rehearsal below can keep a copy.
struct TTallies {
    TLogCalculator iso{&brusvol::IsoVolumes};
    TLogCalculator gost{&brusvol::GostVolumes};
    TBoardCalculator board;
};
TTallies tallies;

// What the last call gives the page: up to three texts (a line and a total, a total alone, a
// message, a filtered field, a failure's heading and error text, a sheet in three forms) and a
// field's cursor. They stay valid until the next call.
struct TReply {
    std::string first;
    std::string second;
    std::string third;
    std::size_t cursor = 0;
};
TReply reply;

// What the functions that return a text directly return; apart from the reply, so that they may
// be called between a calculation and the reading of its reply.
std::string answer;

// The answer of a call that can fail: 0 with the reply set, 1 with a heading and the error box's
// text.
enum TOutcome : std::uint8_t { Done = 0, Failed = 1 };

// A field that a call reads, by the heading that names it when its text cannot be read.
struct TField {
    std::string_view unreadable;
    std::string_view text;
};
constexpr std::string_view kCount = "Количество: не удается прочитать число.";
constexpr std::string_view kWidth = "Ширина: не удается прочитать число.";
constexpr std::string_view kHeight = "Высота: не удается прочитать число.";
constexpr std::string_view kLength = "Длина: не удается прочитать число.";
constexpr std::string_view kPrice = "Цена за 1 м³: не удается прочитать число.";

// As the desktop program's handler words a failure that no calculation names.
void InternalError(const std::exception &failure) {
    const std::string text = brusvol::ErrorBoxText(failure.what());
    reply = {"В программе произошла внутренняя ошибка: " + text, {}, {}, 0};
}

// The first field, in the order the logic reads them, whose text does not convert.
void Unreadable(const CalculationError &failure, std::initializer_list<TField> fields) {
    for (const TField &field : fields) {
        try {
            brusvol::ParseDecimal(field.text);
        } catch (const brusvol::ConversionError &) {
            reply = {std::string(field.unreadable), brusvol::ErrorBoxText(failure.what()), {}, 0};
            return;
        }
    }
    InternalError(failure);  // a text kept from another separator, which no field holds now
}

template <typename Step>
int Answer(Step step, std::initializer_list<TField> fields = {}) {
    try {
        step();
        return Done;
    } catch (const brusvol::ConversionError &failure) {
        Unreadable(failure, fields);
    } catch (const brusvol::OverflowError &failure) {
        reply = {"Результат слишком велик.", brusvol::ErrorBoxText(failure.what()), {}, 0};
    } catch (const brusvol::DivisionByZeroError &failure) {
        reply = {"Объем одной доски равен нулю.", brusvol::ErrorBoxText(failure.what()), {}, 0};
    } catch (const std::exception &failure) {
        InternalError(failure);
    }
    return Failed;
}

TLogCalculator *LogCalculator(int calculator) {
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

// A calculation whose entry joins the list: its tally changes only when the entry's numbers can
// be counted and grouped exactly too.
void CalculateLog(TLogCalculator &log, const char *length, const char *diameter,
                  const char *count) {
    brusvol::TLogTally tally = log.tally;
    const TTallyResult result = tally.Calculate(length, diameter, count);
    brusvol::TExactDecimal::FromText(count);  // the pieces can be summed exactly
    log.entries.push_back({length, diameter, count});
    log.tally = std::move(tally);
    reply = {result.line, result.totalText, {}, 0};
}

void CalculateBoard(const char *width, const char *height, const char *length, const char *count) {
    TBoardCalculator &board = tallies.board;
    brusvol::TBoardTally tally = board.tally;
    const TTallyResult result = tally.Calculate(width, height, length, count);
    // The sizes can be grouped and the pieces summed exactly.
    for (const char *text : {width, height, length, count}) brusvol::TExactDecimal::FromText(text);
    board.entries.push_back({width, height, length, count});
    board.tally = tally;
    reply = {result.line, result.totalText, {}, 0};
}

brusvol::TTallySheet SheetOf(int calculator, const char *price) {
    if (const TLogCalculator *log = LogCalculator(calculator)) {
        return brusvol::LogSheet(*log->table, log->entries, log->tally.Total(), price);
    }
    return brusvol::BoardSheet(tallies.board.entries, tallies.board.tally.Total(), price);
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
// length and count. Done gives the line and the total's text, and the entry joins the list.
[[gnu::noinline]] int BrusvolCalculate(int calculator, const char *a, const char *b, const char *c,
                                       const char *d) {
    if (TLogCalculator *log = LogCalculator(calculator)) {
        return Answer([&] { CalculateLog(*log, a, b, c); }, {{kCount, c}});
    }
    return Answer([&] { CalculateBoard(a, b, c, d); },
                  {{kWidth, a}, {kHeight, b}, {kLength, c}, {kCount, d}});
}

// Takes the last log calculation off, and its entry; gives the total's text.
[[gnu::noinline]] int BrusvolUndo(int calculator) {
    return Answer([&] {
        TLogCalculator *log = LogCalculator(calculator);
        if (log == nullptr) {
            reply = {std::string(brusvol::kNoTotalText), {}, {}, 0};
            return;
        }
        if (log->tally.UndoAvailable() && !log->entries.empty()) log->entries.pop_back();
        reply = {log->tally.Undo(), {}, {}, 0};
    });
}

[[gnu::noinline]] int BrusvolUndoAvailable(int calculator) {
    const TLogCalculator *log = LogCalculator(calculator);
    return log != nullptr && log->tally.UndoAvailable() ? 1 : 0;
}

// Starts a calculator's list again; gives the total's text.
[[gnu::noinline]] int BrusvolClear(int calculator) {
    return Answer([&] {
        if (TLogCalculator *log = LogCalculator(calculator)) {
            log->entries.clear();
            reply = {log->tally.Reset(), {}, {}, 0};
        } else {
            tallies.board.entries.clear();
            reply = {tallies.board.tally.Reset(), {}, {}, 0};
        }
    });
}

// Done gives the message telling how many such boards make a cubic metre.
[[gnu::noinline]] int BrusvolBoardsPerCubicMetre(const char *width, const char *height,
                                                 const char *length) {
    return Answer(
        [&] {
            std::string message = tallies.board.tally.BoardsPerCubicMetre(width, height, length);
            reply = {std::move(message), {}, {}, 0};
        },
        {{kWidth, width}, {kHeight, height}, {kLength, length}});
}

// The number of pieces in a calculator's list, exact.
[[gnu::noinline]] const char *BrusvolPieces(int calculator) {
    const TLogCalculator *log = LogCalculator(calculator);
    answer = log != nullptr ? brusvol::Pieces(log->entries).Text()
                            : brusvol::Pieces(tallies.board.entries).Text();
    return answer.c_str();
}

// The pieces of one length in a log calculator's list, one line a diameter key, in their order
// (empty for the boards).
[[gnu::noinline]] const char *BrusvolDiameterCounts(int calculator, const char *length) {
    answer.clear();
    if (const TLogCalculator *log = LogCalculator(calculator)) {
        for (const brusvol::TExactDecimal &pieces : brusvol::DiameterCounts(log->entries, length)) {
            answer.append(pieces.Text()).push_back('\n');
        }
        answer.pop_back();
    }
    return answer.c_str();
}

// The tally sheet of a calculator's list, with a price per cubic metre or none (an empty text),
// the page's title and the dates it was started and made, as the page draws it, as a CSV file
// and as the clipboard's text.
[[gnu::noinline]] int BrusvolSheet(int calculator, const char *price, const char *title,
                                   const char *started, const char *made) {
    const auto sheet = [&] {
        const brusvol::TTallySheet tallySheet = SheetOf(calculator, price);
        const brusvol::TSheetHeading heading{title, started, made};
        reply = {brusvol::PageTable(tallySheet), brusvol::CsvText(heading, tallySheet),
                 brusvol::ClipboardText(heading, tallySheet), 0};
    };
    // An empty price is no price, never a price that cannot be read.
    if (*price == '\0') return Answer(sheet);
    return Answer(sheet, {{kPrice, price}});
}

// A field's text after its filter (count 0: digits; size 1: digits and the separator), and where
// the cursor goes; the cursor counts the UTF-8 bytes before it.
[[gnu::noinline]] int BrusvolFilter(int field, const char *text, std::size_t cursor) {
    return Answer([&] {
        const brusvol::TFilteredText kept =
            brusvol::FilterInput(field == 1 ? &KeepSizeChars : &brusvol::KeepDigits, text, cursor);
        reply = {kept.text, {}, {}, kept.cursor};
    });
}

// Runs every path of one part (0 ISO, 1 GOST, 2 boards, 3 the filters) once, through the very
// functions the page calls, so that the browser has compiled them before the first real call; then
// puts the calculators, their lists, the replies and the separator back as they were.
void BrusvolRehearse(int part) {
    const TTallies keptTallies = tallies;
    const TReply keptReply = reply;
    const std::string keptAnswer = answer;
    const char keptSeparator = brusvol::DecimalSeparator();
    brusvol::SetDecimalSeparator(',');
    switch (part) {
        case 0:
        case 1:
            BrusvolCalculate(part, "3,5", "20", "2", "");
            BrusvolCalculate(part, "3,5", "21", "1", "");
            BrusvolUndoAvailable(part);
            BrusvolUndo(part);
            BrusvolCalculate(part, "3,5", "20", "", "");  // the failure path
            BrusvolPieces(part);
            BrusvolDiameterCounts(part, "3,5");
            BrusvolSheet(part, "1,5", "", "", "");
            BrusvolSheet(part, "x", "", "", "");
            BrusvolClear(part);
            break;
        case 2:
            BrusvolCalculate(2, "10", "5", "600", "2");
            BrusvolBoardsPerCubicMetre("10", "5", "600");
            BrusvolCalculate(2, "10", "5", "", "2");
            BrusvolPieces(2);
            BrusvolSheet(2, "", "", "", "");
            BrusvolClear(2);
            break;
        default:
            BrusvolFilter(0, "12a", 3);
            BrusvolFilter(1, "2.5", 3);
            break;
    }
    brusvol::SetDecimalSeparator(keptSeparator);
    reply = keptReply;
    answer = keptAnswer;
    tallies = keptTallies;
}

// The reply's texts: 0, 1 and 2.
const char *BrusvolReplyText(int which) {
    switch (which) {
        case 0:
            return reply.first.c_str();
        case 1:
            return reply.second.c_str();
        default:
            return reply.third.c_str();
    }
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
