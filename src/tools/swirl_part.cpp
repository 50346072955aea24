// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pixels of the part of the swirl that the main window shows, as a C++ array, to the
// file named on the command line: drawing them at start-up took a fifth of it.
#include <cstdio>

#include "SwirlFormula.h"

int main(int argc, char *argv[]) {
    using namespace brusvol::ui::swirl;
    if (argc != 2) {
        std::fputs("usage: brusvol_swirl_part <output file>\n", stderr);
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs(
        "// Made by brusvol_swirl_part from SwirlFormula.h: the shown part, row by row.\n"
        "inline constexpr std::uint32_t kShownPixels[] = {\n",
        out);
    for (int y = kShownTop; y < kShownTop + kShownHeight; ++y) {
        for (int x = kShownLeft; x < kShownLeft + kShownWidth; ++x) {
            const bool lineEnd = (x - kShownLeft) % 8 == 7 || x == kShownLeft + kShownWidth - 1;
            std::fprintf(out, "0x%08x,%c", static_cast<unsigned>(Pixel(x, y)),
                         lineEnd ? '\n' : ' ');
        }
    }
    std::fputs("};\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
