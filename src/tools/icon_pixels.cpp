// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the icon's pictures, decoded, as C++ arrays to the file named first on the command
// line; the rest name the pictures, each "<side>=<png file>". Decoding them at start-up took a
// tenth of it: the window system asks for every size when the main window is created.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc < 3) {
        std::fputs("usage: brusvol_icon_pixels <output file> <side>=<png file>...\n", stderr);
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Made by brusvol_icon_pixels from the icon's PNG files.\n", out);
    QString table;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const int side = argument.section(u'=', 0, 0).toInt();
        QImage image(argument.section(u'=', 1));
        if (image.isNull() || image.size() != QSize(side, side)) {
            std::fprintf(stderr, "cannot read a %d x %d picture from %s\n", side, side, argv[i]);
            return 1;
        }
        // The format a pixmap of the picture takes, so that turning it into one copies only.
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
        std::fprintf(out, "inline constexpr std::uint32_t kIcon%d[] = {\n", side);
        for (int y = 0; y < side; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < side; ++x)
                std::fprintf(out, "0x%08x,%c", line[x], x % 8 == 7 || x == side - 1 ? '\n' : ' ');
        }
        std::fputs("};\n", out);
        table += QStringLiteral("    {%1, QImage::Format(%2), kIcon%1},\n")
                     .arg(side)
                     .arg(static_cast<int>(image.format()));
    }
    std::fprintf(out, "inline constexpr TIconPicture kIconPictures[] = {\n%s};\n",
                 qPrintable(table));
    return std::fclose(out) == 0 ? 0 : 1;
}
