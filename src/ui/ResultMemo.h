// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSlider>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

namespace brusvol::ui {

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
