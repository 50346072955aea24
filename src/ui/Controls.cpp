// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <array>

namespace brusvol::ui {

namespace {

// Microsoft Sans Serif is the outline font drawn to MS Sans Serif's widths; Liberation Sans keeps
// Arial's, the nearest of Debian's fonts to them (Wine finds it too). MS Sans Serif itself is a
// bitmap font: it does not grow with the display scale, and Wine's copy draws no "I" or "!" at
// 11 pixels.
constexpr std::array<QLatin1StringView, 5> kFormFamilies{
    QLatin1StringView("Microsoft Sans Serif"), QLatin1StringView("Liberation Sans"),
    QLatin1StringView("Arial"), QLatin1StringView("Tahoma"), QLatin1StringView("DejaVu Sans")};

// The first of the form families that is installed with Cyrillic letters, alone: with a missing
// family in its list, or more than one, a font sends the font database through the system's
// fallback search each time it is loaded, and so does every Russian text in a family without
// them (a Latin-only copy of one of these names, as Wine may offer). With none of them installed,
// the whole list, and the font database chooses.
QStringList FormFamilies() {
    QStringList families;
    for (const QLatin1StringView family : kFormFamilies) {
        families << QString(family);
        if (QFontDatabase::writingSystems(families.last()).contains(QFontDatabase::Cyrillic))
            return {families.last()};
    }
    return families;
}

}  // namespace

QFont FormFont(int pixelSize) {
    static const QStringList families = FormFamilies();
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
#ifdef Q_OS_WIN
    // Qt's font engine for hinted text (GDI) draws nothing of a glyph one pixel wide, such as
    // "I" or "!" at 11 pixels, under Wine; with vertical hinting it draws through DirectWrite.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}

QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QPoint topLeft) {
    auto *label = Place<QLabel>(parent, name, QRect(topLeft, QSize(1, 1)));
    label->setText(text);
    return label;
}

void SetLabelText(QLabel *label, const QString &text) {
    label->setText(text);
    label->adjustSize();
}

QPushButton *AddButton(QWidget *parent, const char *name, const QString &text,
                       const QRect &geometry) {
    auto *button = Place<QPushButton>(parent, name, geometry);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

void NameAfter(QLabel *label, QWidget *input) {
    label->setBuddy(input);
    input->setAccessibleName(label->text());
    if (auto *combo = qobject_cast<QComboBox *>(input); combo != nullptr && combo->isEditable())
        combo->lineEdit()->setAccessibleName(label->text());
}

void ShowTotal(QLabel *total, const QString &text, const QLabel *before, const QLabel *after) {
    SetLabelText(total, text);
    total->setAccessibleName(before->text() + u' ' + text + u' ' + after->text());
    // A total too long for the window is cut at its edge; the mouse can still read it whole.
    const bool cut = total->geometry().right() >= total->parentWidget()->width();
    total->setToolTip(cut ? text : QString());
}

void ApplyFilter(QLineEdit *edit, TInputFilter filter) {
    const QString text = edit->text();
    const std::string utf8 = text.toStdString();
    const TFilteredText kept = FilterInput(
        filter, utf8, static_cast<std::size_t>(text.left(edit->cursorPosition()).toUtf8().size()));
    if (kept.text == utf8) return;
    edit->setText(QString::fromStdString(kept.text));
    edit->setCursorPosition(static_cast<int>(kept.cursor));
}

void CentreOnScreen(QWidget *window) {
    const QScreen *screen = window->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    QPoint topLeft = available.center() - QPoint(frame.width() / 2, frame.height() / 2);
    topLeft.setX(std::max(topLeft.x(), available.left()));
    topLeft.setY(std::max(topLeft.y(), available.top()));
    window->move(topLeft);
}

}  // namespace brusvol::ui
