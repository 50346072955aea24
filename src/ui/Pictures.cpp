// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "SwirlFormula.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace brusvol::ui {

#ifdef BRUSVOL_SWIRL_PART_MADE
namespace {

#include "SwirlPart.inc"  // kShownPixels, made at build time

}  // namespace
#endif

QPixmap SwirlPicture(const QRect &part, qreal ratio) {
#ifdef BRUSVOL_SWIRL_PART_MADE
    const QRect shown(swirl::kShownLeft, swirl::kShownTop, swirl::kShownWidth, swirl::kShownHeight);
    if (part == shown && ratio == 1) {
        static_assert(std::size(kShownPixels) ==
                      std::size_t{swirl::kShownWidth} * swirl::kShownHeight);
        const QImage drawn(reinterpret_cast<const uchar *>(kShownPixels), part.width(),
                           part.height(), qsizetype{part.width()} * 4, QImage::Format_RGB32);
        return QPixmap::fromImage(drawn);
    }
#endif
    // Enough pixels to cover the part; a product such as 110 x 1.1 comes out a hair too large.
    const auto pixels = [ratio](int units) { return qCeil(units * ratio - 1e-6); };
    QImage image(pixels(part.width()), pixels(part.height()), QImage::Format_RGB32);
    // Pixel i covers units i / ratio to (i + 1) / ratio; the formula's column x is the centre of
    // the unit's pixel x, half a unit in.
    const auto unit = [ratio](int first, int i) { return first + (i + 0.5) / ratio - 0.5; };
    for (int i = 0; i < image.height(); ++i) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(i));
        const double y = unit(part.top(), i);
        for (int j = 0; j < image.width(); ++j) line[j] = swirl::Pixel(unit(part.left(), j), y);
    }
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

namespace {

// An icon whose pictures are made only when something asks for a size: a window system that
// takes its icons from the desktop entry never does. Picture gives the nearest one for a side.
class TPictureIcon : public QIconEngine {
  public:
    QPixmap pixmap(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QPixmap picture = Picture(std::max(size.width(), size.height()));
        if (picture.isNull() || picture.size() == size) return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return size;
    }

  protected:
    virtual QPixmap Picture(int side) = 0;
};

#ifdef Q_OS_WIN
// The icon of the program file's resource, the one Explorer and the taskbar show, so that the
// windows carry the same pictures.
class TIconResource : public TPictureIcon {
  public:
    // The sizes of the icon group's pictures: after three words (the last is the count), entries
    // of 14 bytes that start with width and height, where 0 stands for 256.
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        const HMODULE module = GetModuleHandleW(nullptr);
        const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kIconId), RT_GROUP_ICON);
        if (found == nullptr) return sizes;
        const auto *group = static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
        WORD count = 0;
        std::memcpy(&count, group + 4, sizeof count);
        for (WORD i = 0; i < count; ++i) {
            const int side = group[6 + 14 * i] == 0 ? 256 : group[6 + 14 * i];
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    QIconEngine *clone() const override { return new TIconResource(*this); }

  protected:
    // Windows takes the group's picture nearest in size and scales it to the side.
    QPixmap Picture(int side) override {
        auto *icon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconId),
                                          IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
        if (icon == nullptr) return {};
        QPixmap picture = QPixmap::fromImage(QImage::fromHICON(icon));
        DestroyIcon(icon);
        return picture;
    }

  private:
    static constexpr WORD kIconId = 1;  // as the resource script numbers it
};
#else
// The icon's pictures, decoded when the program was built, by side in pixels.
struct TIconPicture {
    int side;
    QImage::Format format;
    const std::uint32_t *pixels;
};

#include "IconPictures.inc"  // kIconPictures, made at build time

// The pictures that the packages install, made into pixmaps one size at a time.
class TIconPictures : public TPictureIcon {
  public:
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const TIconPicture &picture : kIconPictures)
            sizes.append(QSize(picture.side, picture.side));
        return sizes;
    }

    QIconEngine *clone() const override { return new TIconPictures(*this); }

  protected:
    QPixmap Picture(int side) override {
        // The smallest picture at least as large as asked for, else the largest.
        const auto *found = std::find_if(std::begin(kIconPictures), std::end(kIconPictures),
                                         [side](const TIconPicture &p) { return p.side >= side; });
        const TIconPicture &chosen =
            found != std::end(kIconPictures) ? *found : kIconPictures[std::size(kIconPictures) - 1];
        const QString key = QStringLiteral("brusvol-icon-%1").arg(chosen.side);
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(chosen.pixels),
                                                chosen.side, chosen.side,
                                                qsizetype{chosen.side} * 4, chosen.format));
            QPixmapCache::insert(key, picture);
        }
        return picture;
    }
};
#endif

}  // namespace

QIcon ApplicationIcon() {
#ifdef Q_OS_WIN
    return QIcon(new TIconResource);
#else
    return QIcon(new TIconPictures);
#endif
}

QPixmap ArrowGlyph(TArrow direction, const QColor &ink) {
    constexpr int kSize = 30;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Narrow enough to show whole on a 17 pixel wide button.
    const QPolygonF up{{15, 6}, {21, 14}, {17, 14}, {17, 24}, {13, 24}, {13, 14}, {9, 14}};
    if (direction == TArrow::Down) {
        painter.translate(0, kSize);
        painter.scale(1, -1);
    }
    painter.drawPolygon(up);
    return pixmap;
}

}  // namespace brusvol::ui
