#include "Pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QIconEngine>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmapCache>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace brusvol::ui {

QPixmap SwirlPicture(const QRect &part) {
    constexpr int kWidth = kSwirlSize.width();
    constexpr int kHeight = kSwirlSize.height();
    // The swirl turns about a point a little right of the middle, so that the part the main
    // window shows (columns 154 to 412, rows 138 to 247) holds its centre.
    constexpr double kCentreX = 300;
    constexpr double kCentreY = 200;
    QImage image(part.size(), QImage::Format_RGB32);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y - part.top()));
        for (int x = part.left(); x <= part.right(); ++x) {
            const double diagonal = (double(x) / kWidth + double(y) / kHeight) / 2;  // 0..1
            const double dx = x - kCentreX;
            const double dy = y - kCentreY;
            const double radius = std::hypot(dx, dy);
            const double arms = std::sin(3 * std::atan2(dy, dx) + radius / 28);
            const double light = std::clamp(0.12 + 0.78 * diagonal + 0.16 * arms, 0.0, 1.0);
            const auto channel = [](double v) { return static_cast<int>(std::lround(v * 255)); };
            line[x - part.left()] =
                qRgb(channel(light * light * 0.55), channel(light * 0.8 * light + 0.1 * light),
                     channel(0.25 + 0.75 * light));
        }
    }
    return QPixmap::fromImage(std::move(image));
}

namespace {

#ifdef Q_OS_WIN
// The icon of the program file's resource, the one Explorer and the taskbar show, so that the
// windows carry the same pictures.
class TIconResource : public QIconEngine {
  public:
    QPixmap pixmap(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const int side = std::max(size.width(), size.height());
        // Windows takes the group's picture nearest in size and scales it to the side.
        auto *icon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconId),
                                          IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
        if (icon == nullptr) return {};
        QPixmap picture = QPixmap::fromImage(QImage::fromHICON(icon));
        DestroyIcon(icon);
        if (picture.size() == size) return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return size;
    }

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

  private:
    static constexpr WORD kIconId = 1;  // as the resource script numbers it
};
#endif

// Decodes a size of the icon only when something asks for it: a window system that takes its
// icons from the desktop entry never does, and start-up saves decoding all of them.
class TIconFiles : public QIconEngine {
  public:
    // Sizes from the folder names ("32x32/apps/brusvol.png"), so nothing is read yet.
    TIconFiles() {
        QDirIterator files(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString side = path.section(u'/', -3, -3).section(u'x', 0, 0);
            files_.insert(side.toInt(), path);
        }
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        if (files_.isEmpty()) return {};
        // The smallest picture at least as large as asked for, else the largest.
        const int side = std::max(size.width(), size.height());
        auto file = files_.lowerBound(side);
        if (file == files_.end()) --file;
        QPixmap picture;
        if (!QPixmapCache::find(file.value(), &picture)) {
            picture.load(file.value());
            QPixmapCache::insert(file.value(), picture);
        }
        if (picture.size() == size) return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return size;
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int side : files_.keys()) sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine *clone() const override { return new TIconFiles(*this); }

  private:
    QMap<int, QString> files_;  // by side in pixels
};

}  // namespace

QIcon ApplicationIcon() {
#ifdef Q_OS_WIN
    return QIcon(new TIconResource);
#else
    return QIcon(new TIconFiles);
#endif
}

QPixmap ArrowGlyph(TArrow direction) {
    constexpr int kSize = 30;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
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
