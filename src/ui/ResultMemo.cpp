// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultMemo.h"

#include <QScrollBar>
#include <QTextBlock>

namespace brusvol::ui {

TResultMemo::TResultMemo(QWidget *parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is one stop of the window's tab order, not a place to type tab characters.
    setTabChangesFocus(true);
}

template <class Change>
void TResultMemo::WithoutUndo(Change change) {
    // Turning undo off also empties the history gathered so far.
    document()->setUndoRedoEnabled(false);
    change();
    document()->setUndoRedoEnabled(true);
}

void TResultMemo::AppendLine(const QString &line) {
    WithoutUndo([&] {
        appendPlainText(line);
        appendedLine_ = line;
        appendedStart_ = QTextCursor(document()->lastBlock());
        appendedEnd_ = QTextCursor(document());
        appendedEnd_.movePosition(QTextCursor::End);
        appendedEnd_.setKeepPositionOnInsert(true);
    });
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
}

void TResultMemo::RemoveAppendedLine() {
    const QTextBlock block = appendedStart_.block();
    const bool intact = !appendedStart_.isNull() && appendedStart_.atBlockStart() &&
                        appendedEnd_.block() == block && appendedEnd_.atBlockEnd() &&
                        block.text() == appendedLine_;
    appendedStart_ = appendedEnd_ = QTextCursor();
    if (!intact) return;
    WithoutUndo([&] {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // With the line goes a line break: the one before it, or after it when it is the first.
        if (block.previous().isValid()) {
            cursor.setPosition(block.position() - 1);
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        } else if (block.next().isValid()) {
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    });
}

void TResultMemo::Clear() {
    WithoutUndo([&] { clear(); });
}

void TResultMemo::ScrollOneLine(QAbstractSlider::SliderAction action) {
    verticalScrollBar()->triggerAction(action);
}

}  // namespace brusvol::ui
