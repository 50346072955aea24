// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSlider>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTextCursor>

#include <span>
#include <string>
#include <string_view>

#include "logic/numeric_text.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace brusvol::ui {

// "MS Sans Serif" where it has Cyrillic letters, else a close sans serif of the system. Sizes are
// in pixels (8 points at 96 dpi are 11 pixels), as the windows' fixed layouts are.
QFont FormFont(int pixelSize = 11);

// A child widget named as the windows' tables name it, at its place and size.
template <class Widget>
Widget *Place(QWidget *parent, const char *name, const QRect &geometry) {
    auto *widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A label at topLeft with its text, not yet sized: measuring text is a large part of building a
// window, so a calculator window sizes its labels when it is first shown.
QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QPoint topLeft);
// A new text for a label, which becomes as wide as the text needs, so that no font cuts it off.
void SetLabelText(QLabel *label, const QString &text);

// A push button that never becomes a dialog's default button: these windows have none.
QPushButton *AddButton(QWidget *parent, const char *name, const QString &text,
                       const QRect &geometry);

// Gives an input the name of the label that stands for it, for screen readers; a list's edit
// part too, as the text changes while typing come from it.
void NameAfter(QLabel *label, QWidget *input);

// Shows a calculator window's total. Its accessible name is the whole phrase that it makes with
// the labels before and after it ("Общий объем 0,520 кубометров"); setting the name tells a
// screen reader of each new total.
void ShowTotal(QLabel *total, const QString &text, const QLabel *before, const QLabel *after);

// Applies an input filter to the edit's text and puts the result back only when it differs:
// putting it back changes the text again, and that second filtering finds nothing to do.
void ApplyFilter(QLineEdit *edit, TInputFilter filter);

// Moves a top-level window so that it stands in the middle of its screen, left and top edges
// not above or left of the screen's.
void CentreOnScreen(QWidget *window);

// A label that acts as a link: it takes the keyboard focus, Enter and Space open it as a left
// click does, and a screen reader finds a link with a press action.
class TLinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TLinkLabel(QWidget *parent);

  signals:
    void Activated();

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A drop-down list whose text is always one of its items. A typed character is added before
// the selection (after the whole text when nothing is selected) and the first item that begins
// with the result is chosen, its completed rest selected; a character that no item continues is
// ignored. When editing ends an unfinished text becomes the item it was completed to.
// The list holds its items and the chosen one from the start; its edit part, which is costly to
// build, comes with MakeEditable, which its window calls before it is first shown.
class TItemComboBox : public QComboBox {
  public:
    TItemComboBox(QWidget *parent, std::span<const std::string_view> items,
                  std::string_view initial);
    void MakeEditable();

    // The chosen item's text, with any unfinished typing settled first.
    std::string ChosenText();
    void showPopup() override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Typed characters reach the rule above while the drop-down list is open too; navigation
    // keys, Enter and Escape stay with the list.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Applies a typed character as the list's typing rule says; false for a key that types no
    // character, which the combo box handles as usual.
    bool Type(const QKeyEvent &event);
    void Settle();

    bool popupOpened_ = false;  // no character typed into the open list yet
};

// The list of result lines of a calculator window: editable, wrapping, its scroll bar hidden
// and driven by the window's arrow buttons.
class TResultMemo : public QPlainTextEdit {
  public:
    explicit TResultMemo(QWidget *parent);

    // The window's own changes to the list. They stay out of the text's undo history, whose
    // Undo would otherwise bring back a removed line and part the list from the total.
    // AppendLine scrolls the new line into view. RemoveAppendedLine removes the line that the
    // last AppendLine wrote wherever it now stands; nothing when the user deleted or changed it,
    // so that what the user typed stays.
    void AppendLine(const QString &line);
    void RemoveAppendedLine();
    void Clear();
    // One line up (SliderSingleStepSub) or down (SliderSingleStepAdd); nothing at the ends.
    void ScrollOneLine(QAbstractSlider::SliderAction action);

  private:
    template <class Change>
    void WithoutUndo(Change change);

    // The last appended line: its text, and where it begins and ends. The cursors move with the
    // user's edits; typing at either edge stays outside the line.
    QString appendedLine_;
    QTextCursor appendedStart_, appendedEnd_;
};

}  // namespace brusvol::ui
