// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "logic/sheet_export.h"

namespace brusvol::detail {

using TSheetRow = std::vector<TSheetCell>;

// The table's rows, each as wide as the header.
std::vector<TSheetRow> TableRows(const TTallySheet &sheet);

// The rows above the table, the empty row after them included.
std::vector<TSheetRow> HeadingRows(const TSheetHeading &heading, const TTallySheet &sheet);

}  // namespace brusvol::detail
