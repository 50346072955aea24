// SPDX-License-Identifier: GPL-3.0-or-later
#include "SchemeColours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace brusvol::ui {

namespace {

// What must stand out at least: text 4.5:1, a picture that means something 3:1.
constexpr double kTextContrast = 4.5;
constexpr double kMarkContrast = 3;
// A colour that had to be changed aims this much higher where its hue allows: headroom for
// what the palette does not tell, such as a style's own shading.
constexpr double kMargin = 1.2;
// A button's face may be shaded by the style (Fusion's runs from a quarter lighter at the top
// down to the palette's colour); a mark on it must stand out from every part.
constexpr int kShading = 124;
// Black on white is 21:1; the default light greys with black text come to about 18:1.
constexpr double kExtremeContrast = 20;

double Luminance(const QColor &colour) {
    const auto linear = [](float channel) {
        return channel <= 0.04045F ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

bool SystemHighContrast() {
#ifdef Q_OS_WIN
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) != FALSE &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
#else
    return false;
#endif
}

// The least contrast of a colour with any of the grounds.
double LeastContrast(const QColor &colour, const std::vector<QColor> &grounds) {
    double least = 21;
    for (const QColor &ground : grounds) least = std::min(least, ContrastRatio(colour, ground));
    return least;
}

// The first colour of the hue, moved in steps of lightness toward white or black, that stands
// out from the grounds at least so much; none (invalid) if not even white or black does.
QColor Moved(const QColor &own, const std::vector<QColor> &grounds, bool lighter, double least) {
    float hue = 0, saturation = 0, lightness = 0;
    own.getHslF(&hue, &saturation, &lightness);
    constexpr int kSteps = 64;
    for (int step = 1; step <= kSteps; ++step) {
        const float part = static_cast<float>(step) / kSteps;
        const float moved = lighter ? lightness + (1 - lightness) * part : lightness * (1 - part);
        const QColor candidate = QColor::fromHslF(hue, saturation, moved);
        if (LeastContrast(candidate, grounds) >= least) return candidate;
    }
    return {};
}

// The layout's colour if it stands out enough from the grounds; else the same hue moved toward
// the side of the palette's text, with a margin where it can be had; else the text's colour.
QColor Readable(const QColor &own, const std::vector<QColor> &grounds, const QColor &text,
                double least) {
    if (LeastContrast(own, grounds) >= least) return own;
    const bool lighter = Luminance(text) > Luminance(grounds.front());
    for (const double aim : {least * kMargin, least}) {
        const QColor moved = Moved(own, grounds, lighter, aim);
        if (moved.isValid()) return moved;
    }
    return text;
}

// Whether a ground and its text are black and white or nearly.
bool Extreme(const QPalette &palette, QPalette::ColorRole ground, QPalette::ColorRole text) {
    return ContrastRatio(palette.color(QPalette::Active, ground),
                         palette.color(QPalette::Active, text)) >= kExtremeContrast;
}

}  // namespace

double ContrastRatio(const QColor &a, const QColor &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool HighContrast(const QPalette &palette) {
    return SystemHighContrast() || (Extreme(palette, QPalette::Window, QPalette::WindowText) &&
                                    Extreme(palette, QPalette::Button, QPalette::ButtonText));
}

QColor TitleInk(const QPalette &palette) {
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    if (HighContrast(palette)) return text;
    return Readable(QColor(0, 0, 255), {palette.color(QPalette::Active, QPalette::Window)}, text,
                    kTextContrast);
}

QColor ArrowInk(const QPalette &palette) {
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    // The button's own face and text decide: its window colour may be its edge's (EdgePalette).
    if (SystemHighContrast() || Extreme(palette, QPalette::Button, QPalette::ButtonText))
        return text;
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    return Readable(QColor(0, 0, 128), {face, face.lighter(kShading), face.darker(kShading)}, text,
                    kMarkContrast);
}

QPalette EdgePalette(const QPalette &window) {
    QPalette edges;
    if (!HighContrast(window)) return edges;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor ground = window.color(group, QPalette::Window);
        const QColor text = window.color(group, QPalette::WindowText);
        for (const auto role : {QPalette::Window, QPalette::Light, QPalette::Midlight,
                                QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
            if (ContrastRatio(window.color(group, role), ground) < kMarkContrast)
                edges.setColor(group, role, text);
        }
    }
    return edges;
}

}  // namespace brusvol::ui
