// SPDX-License-Identifier: GPL-3.0-or-later
// The colour schemes that the tests and the screenshots draw the windows in: palettes as dark
// and contrast themes give them, and on Windows the system's own dark mode and contrast colours.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>

#include <array>
#include <utility>
#endif

// qt6ct's "darker" colour scheme, as many Linux desktops set a dark Qt theme.
inline QPalette DarkerPalette() {
    QPalette palette(QColor(0xffffff), QColor(0x424245), QColor(0x979797), QColor(0x302f2e),
                     QColor(0x4a4947), QColor(0xffffff), QColor(0xffffff), QColor(0x3d3d3d),
                     QColor(0x222020));
    palette.setColor(QPalette::ButtonText, QColor(0xffffff));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3f3f36));
    palette.setColor(QPalette::ToolTipText, QColor(0xffffff));
    palette.setColor(QPalette::Highlight, QColor(0x12608a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x808080));
    return palette;
}

// What Qt 6.8 makes of Windows' dark mode: a near-black window, buttons twice as light.
inline QPalette WindowsDarkPalette() {
    QPalette palette(QColor(0xffffff), QColor(0x3c3c3c), QColor(0x787878), QColor(0x1e1e1e),
                     QColor(0x282828), QColor(0xffffff), QColor(0xffffff), QColor(0x2d2d2d),
                     QColor(0x1e1e1e));
    palette.setColor(QPalette::ButtonText, QColor(0xffffff));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3c3c3c));
    palette.setColor(QPalette::ToolTipText, QColor(0xd5d5d5));
    return palette;
}

// A contrast theme's: every ground of one extreme, every text of the other.
inline QPalette ContrastPalette(const QColor &ground, const QColor &text) {
    QPalette palette(text, ground, text, text, ground, text, text, ground, ground);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, ground);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, text);
    palette.setColor(QPalette::HighlightedText, ground);
    return palette;
}

// A theme built from two colours, as qt6ct makes one: the shading roles are the ground too.
inline QPalette TwoColourPalette(const QColor &ground, const QColor &text) {
    QPalette palette = ContrastPalette(ground, text);
    for (const auto role :
         {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, ground);
    return palette;
}

#ifdef Q_OS_WIN
// Puts Windows into a scheme, "dark" (dark mode for applications) or "contrast" (the system
// colours of the contrast theme "High Contrast Black"), and back as it was on destruction. Made
// before the application object, so that Qt starts under the scheme.
class TSystemScheme {
  public:
    explicit TSystemScheme(const QString &scheme) : scheme_(scheme) {
        if (scheme_ == u"dark") {
            SetAppsUseLightTheme(0);
        } else if (scheme_ == u"contrast") {
            for (std::size_t i = 0; i < kContrast.size(); ++i) {
                elements_[i] = kContrast[i].first;
                saved_[i] = GetSysColor(elements_[i]);
                contrast_[i] = kContrast[i].second;
            }
            SetSysColors(static_cast<int>(elements_.size()), elements_.data(), contrast_.data());
        }
    }
    TSystemScheme(const TSystemScheme &) = delete;
    TSystemScheme &operator=(const TSystemScheme &) = delete;
    ~TSystemScheme() {
        if (scheme_ == u"dark") SetAppsUseLightTheme(1);
        if (scheme_ == u"contrast")
            SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data());
    }

  private:
    static constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
    static constexpr std::array<std::pair<int, COLORREF>, 19> kContrast{{
        {COLOR_WINDOW, kBlack},
        {COLOR_WINDOWTEXT, kWhite},
        {COLOR_BTNFACE, kBlack},
        {COLOR_BTNTEXT, kWhite},
        {COLOR_BTNHIGHLIGHT, kWhite},
        {COLOR_BTNSHADOW, kWhite},
        {COLOR_3DLIGHT, kWhite},
        {COLOR_3DDKSHADOW, kWhite},
        {COLOR_HIGHLIGHT, RGB(0x1a, 0xeb, 0xff)},
        {COLOR_HIGHLIGHTTEXT, kBlack},
        {COLOR_GRAYTEXT, RGB(0x3f, 0xf2, 0x3f)},
        {COLOR_INFOBK, kBlack},
        {COLOR_INFOTEXT, kWhite},
        {COLOR_MENU, kBlack},
        {COLOR_MENUTEXT, kWhite},
        {COLOR_MENUBAR, kBlack},
        {COLOR_MENUHILIGHT, RGB(0x1a, 0xeb, 0xff)},
        {COLOR_HOTLIGHT, RGB(0xff, 0xff, 0x00)},
        {COLOR_WINDOWFRAME, kWhite},
    }};

    static void SetAppsUseLightTheme(DWORD light) {
        RegSetKeyValueW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                        L"AppsUseLightTheme", REG_DWORD, &light, sizeof light);
    }

    QString scheme_;
    std::array<int, kContrast.size()> elements_{};
    std::array<COLORREF, kContrast.size()> saved_{}, contrast_{};
};
#endif
