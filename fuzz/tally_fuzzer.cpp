// SPDX-License-Identifier: GPL-3.0-or-later
// A sequence of Reset/Calculate/Undo/BoardsPerCubicMetre calls on one tally, with any field texts,
// held step by step against a model of the documented arithmetic: each volume rounded once to a
// double, total = double(extended(total) + volume), an undo subtracts the last volume, a failure
// is one of the three texts and changes nothing.
//
// Input, line by line: the first line picks the tally ("iso", "gost" or "board"; a '.' in it makes
// the point the separator), each further line is one call: R (reset), C (calculate), U (undo) or
// B (boards per cubic metre), then the fields separated by '|'. In a length or diameter field,
// "#n" stands for the table's n-th key, so that lookups hit.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/board_tally.h"
#include "logic/log_tally.h"
#include "oracle.h"

namespace {

using namespace brusvol;
using namespace brusvol::fuzz;

constexpr std::string_view kNoTotal = "___";
constexpr int kMaxCalls = 200;

// What a call should give: a text, or a failure text.
struct Outcome {
    std::string failure;  // empty: success
    std::string line;     // the line, the total's text, or the message
    std::string totalText;
};

std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(by, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string FieldText(const std::vector<std::string_view> &fields, std::size_t index,
                      std::span<const std::string_view> keys = {}) {
    if (index >= fields.size()) return "";
    const std::string_view field = fields[index];
    if (!keys.empty() && field.size() >= 2 && field[0] == '#') {
        return std::string(keys[static_cast<unsigned char>(field[1]) % keys.size()]);
    }
    return std::string(field);
}

// Runs a call and describes what it did, so that it can be compared with the model's outcome.
template <typename Call>
Outcome Observe(Call call) {
    Outcome outcome;
    try {
        call(outcome);
    } catch (const CalculationError &e) {
        outcome = {e.what(), "", ""};
        FUZZ_CHECK(!outcome.failure.empty(), "a failure without a text");
    }
    return outcome;
}

void Compare(const Outcome &actual, const Outcome &expected, const std::string &call) {
    FUZZ_CHECK(actual.failure == expected.failure, call + ": failure " + Shown(actual.failure) +
                                                       ", expected " + Shown(expected.failure));
    FUZZ_CHECK(actual.line == expected.line,
               call + ": gave " + Shown(actual.line) + ", expected " + Shown(expected.line));
    FUZZ_CHECK(
        actual.totalText == expected.totalText,
        call + ": total " + Shown(actual.totalText) + ", expected " + Shown(expected.totalText));
}

// The model's arithmetic: a product or sum at extended precision that fails instead of going
// infinite, and a kept result that fails when it does not fit a double.
std::optional<long double> Finite(long double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> Kept(long double value) {
    const auto kept = static_cast<double>(value);
    if (!std::isfinite(kept)) return std::nullopt;
    return kept;
}

const std::string kOverflow = "Floating point overflow";
const std::string kDivision = "Floating point division by zero";

class LogDriver {
  public:
    explicit LogDriver(const TLogVolumeTable &table) : table_(table), tally_(table) {}

    void Call(char op, const std::vector<std::string_view> &fields, char separator) {
        switch (op) {
            case 'R':
                Compare(Observe([&](Outcome &o) { o.totalText = tally_.Reset(); }),
                        {"", "", std::string(kNoTotal)}, "Reset");
                total_ = 0;
                undo_ = false;
                totalText_ = kNoTotal;
                break;
            case 'C':
                Calculate(FieldText(fields, 0, kLogLengths), FieldText(fields, 1, kLogDiameters),
                          FieldText(fields, 2), separator);
                break;
            case 'U':
                Undo(separator);
                break;
            default:
                return;
        }
        FUZZ_CHECK(tally_.Total() == total_ && std::signbit(tally_.Total()) == std::signbit(total_),
                   "total " + Shown(tally_.Total()) + ", expected " + Shown(total_));
        FUZZ_CHECK(tally_.UndoAvailable() == undo_, "undo available differs");
    }

  private:
    void Calculate(const std::string &length, const std::string &diameter, const std::string &count,
                   char separator) {
        Outcome expected;
        double unit = 0;
        for (std::size_t i = 0; i < kLogLengths.size(); ++i) {
            for (std::size_t j = 0; j < kLogDiameters.size(); ++j) {
                if (length == kLogLengths[i] && diameter == kLogDiameters[j]) {
                    unit = table_.Cell(i, j);
                }
            }
        }
        const auto logs = ReferenceParse(count, separator);
        const auto product = logs ? Finite(*logs * unit) : std::nullopt;
        const auto volume = product ? Kept(*product) : std::nullopt;
        const auto newTotal =
            volume ? Kept(static_cast<long double>(total_) + *volume) : std::nullopt;
        if (!logs) {
            expected.failure = ConversionText(count);
        } else if (!newTotal) {
            expected.failure = kOverflow;
        } else {
            expected.line = "Бревно " + length + "м диаметром " + diameter + "см " + count +
                            "шт = " + ReferenceFormat(*volume, 3, separator) + "куба.";
            expected.totalText = ReferenceFormat(*newTotal, 3, separator);
        }

        Compare(Observe([&](Outcome &o) {
                    auto result = tally_.Calculate(length, diameter, count);
                    o.line = std::move(result.line);
                    o.totalText = std::move(result.totalText);
                }),
                expected,
                "Calculate(" + Shown(length) + ", " + Shown(diameter) + ", " + Shown(count) + ")");
        if (expected.failure.empty()) {
            total_ = *newTotal;
            last_ = *volume;
            undo_ = true;
            totalText_ = expected.totalText;
        }
    }

    void Undo(char separator) {
        Outcome expected{"", "", totalText_};
        std::optional<double> newTotal;
        if (undo_) {
            newTotal = Kept(static_cast<long double>(total_) - last_);
            if (newTotal) {
                expected.totalText = ReferenceFormat(*newTotal, 3, separator);
            } else {
                expected = {kOverflow, "", ""};
            }
        }
        Compare(Observe([&](Outcome &o) { o.totalText = tally_.Undo(); }), expected, "Undo");
        if (undo_ && newTotal) {
            total_ = *newTotal;
            undo_ = false;
            totalText_ = expected.totalText;
        }
    }

    const TLogVolumeTable &table_;
    TLogTally tally_;
    double total_ = 0;
    double last_ = 0;
    bool undo_ = false;
    std::string totalText_{kNoTotal};
};

class BoardDriver {
  public:
    void Call(char op, const std::vector<std::string_view> &fields, char separator) {
        const std::string width = FieldText(fields, 0);
        const std::string height = FieldText(fields, 1);
        const std::string length = FieldText(fields, 2);
        switch (op) {
            case 'R':
                Compare(Observe([&](Outcome &o) { o.totalText = tally_.Reset(); }),
                        {"", "", std::string(kNoTotal)}, "Reset");
                total_ = 0;
                break;
            case 'C':
                Calculate(width, height, length, FieldText(fields, 3), separator);
                break;
            case 'B':
                BoardsPerCubicMetre(width, height, length, separator);
                break;
            default:
                return;
        }
        FUZZ_CHECK(tally_.Total() == total_ && std::signbit(tally_.Total()) == std::signbit(total_),
                   "total " + Shown(tally_.Total()) + ", expected " + Shown(total_));
    }

  private:
    // The sizes in order; the first that does not convert is the failure.
    static std::optional<std::string> Convert(std::span<const std::string *const> texts,
                                              char separator, std::vector<long double> &values) {
        for (const std::string *text : texts) {
            const auto value = ReferenceParse(*text, separator);
            if (!value) return ConversionText(*text);
            values.push_back(*value);
        }
        return std::nullopt;
    }

    // width x height, that x length (x count): nothing when the product leaves the extended range.
    static std::optional<long double> Product(const std::vector<long double> &values) {
        std::optional<long double> product = values[0];
        for (std::size_t i = 1; i < values.size() && product; ++i) {
            product = Finite(*product * values[i]);
        }
        return product;
    }

    void Calculate(const std::string &width, const std::string &height, const std::string &length,
                   const std::string &count, char separator) {
        Outcome expected;
        std::vector<long double> values;
        const std::string *const texts[] = {&width, &height, &length, &count};
        std::optional<double> newTotal;
        if (auto failure = Convert(texts, separator, values)) {
            expected.failure = *failure;
        } else {
            const auto cubicCm = Product(values);
            const auto volume = cubicCm ? Kept(*cubicCm / 1'000'000.0L) : std::nullopt;
            newTotal = volume ? Kept(static_cast<long double>(total_) + *volume) : std::nullopt;
            if (!newTotal) {
                expected.failure = kOverflow;
            } else {
                expected.line = "Доска шириной " + width + "см высотой " + height + "см длиной" +
                                length + "см " + count +
                                "шт = " + ReferenceFormat(*volume, 4, separator) + "куб.";
                expected.totalText = ReferenceFormat(*newTotal, 5, separator);
            }
        }
        Compare(Observe([&](Outcome &o) {
                    auto result = tally_.Calculate(width, height, length, count);
                    o.line = std::move(result.line);
                    o.totalText = std::move(result.totalText);
                }),
                expected,
                "Calculate(" + Shown(width) + ", " + Shown(height) + ", " + Shown(length) + ", " +
                    Shown(count) + ")");
        if (newTotal) total_ = *newTotal;
    }

    void BoardsPerCubicMetre(const std::string &width, const std::string &height,
                             const std::string &length, char separator) const {
        Outcome expected;
        std::vector<long double> values;
        const std::string *const texts[] = {&width, &height, &length};
        if (auto failure = Convert(texts, separator, values)) {
            expected.failure = *failure;
        } else if (const auto cubicCm = Product(values); !cubicCm) {
            expected.failure = kOverflow;
        } else if (*cubicCm == 0) {
            expected.failure = kDivision;
        } else if (const auto boards = Finite(1'000'000.0L / *cubicCm); !boards) {
            expected.failure = kOverflow;
        } else {
            expected.line = "ТАКИХ ДОСОК НА 1 КУБИЧЕСКИЙ МЕТР НУЖНО " +
                            ReferenceFormat(*boards, 2, separator) + " ШТУК";
        }
        Compare(Observe([&](Outcome &o) {
                    o.line = tally_.BoardsPerCubicMetre(width, height, length);
                }),
                expected,
                "BoardsPerCubicMetre(" + Shown(width) + ", " + Shown(height) + ", " +
                    Shown(length) + ")");
    }

    TBoardTally tally_;
    double total_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const auto lines = Split(input, '\n');
    const std::string_view header = lines[0];
    const char separator = header.find('.') != std::string_view::npos ? '.' : ',';
    SetDecimalSeparator(separator);

    std::optional<LogDriver> log;
    std::optional<BoardDriver> board;
    if (header.starts_with("b")) {
        board.emplace();
    } else {
        log.emplace(header.starts_with("g") ? GostVolumes : IsoVolumes);
    }
    const std::size_t calls = std::min<std::size_t>(lines.size(), kMaxCalls + 1);
    for (std::size_t i = 1; i < calls; ++i) {
        if (lines[i].empty()) continue;
        const auto fields = Split(lines[i].substr(1), '|');
        if (log) log->Call(lines[i][0], fields, separator);
        if (board) board->Call(lines[i][0], fields, separator);
    }
    return 0;
}
