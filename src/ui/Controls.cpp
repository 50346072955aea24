#include "Controls.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace brusvol::ui {

QFont FormFont(int pixelSize) {
    QFont font;
    // Liberation Sans keeps Arial's widths, the nearest of Debian's fonts to the Windows ones.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QPoint topLeft) {
    auto *label = Place<QLabel>(parent, name, QRect(topLeft, QSize(1, 1)));
    SetLabelText(label, text);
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

namespace {

int FirstBeginning(const QComboBox *combo, const QString &text) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text)) return i;
    }
    return -1;
}

// Accepts the items and the texts that begin one; settles anything else on an item.
class TItemValidator : public QValidator {
  public:
    explicit TItemValidator(QComboBox *combo) : QValidator(combo), combo_(combo) {}

    State validate(QString &input, int & /*pos*/) const override {
        if (combo_->findText(input, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            return Acceptable;
        return FirstBeginning(combo_, input) >= 0 ? Intermediate : Invalid;
    }

    // An unfinished text becomes the first item that begins with it, an empty one the item that
    // was chosen before.
    void fixup(QString &input) const override {
        const int index = input.isEmpty() ? -1 : FirstBeginning(combo_, input);
        input = combo_->itemText(index >= 0 ? index : combo_->currentIndex());
    }

  private:
    QComboBox *combo_;
};

}  // namespace

TItemComboBox::TItemComboBox(QWidget *parent, std::span<const std::string_view> items,
                             std::string_view initial)
    : QComboBox(parent) {
    for (const auto item : items) {
        addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    }
    // Editable, so that the completed rest can be shown selected; the default completer of an
    // editable combo box completes inline.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setValidator(new TItemValidator(this));
    setCurrentIndex(
        findText(QString::fromUtf8(initial.data(), static_cast<qsizetype>(initial.size())),
                 Qt::MatchExactly | Qt::MatchCaseSensitive));
    connect(lineEdit(), &QLineEdit::editingFinished, this, &TItemComboBox::Settle);
    // The open list would take typed keys for its own timed search.
    view()->installEventFilter(this);
}

void TItemComboBox::showPopup() {
    QComboBox::showPopup();
    popupOpened_ = true;
}

bool TItemComboBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view() && event->type() == QEvent::KeyPress) {
        // The open list took the focus from the edit part, which dropped its selection; the
        // first character typed into the list starts a new choice over the whole text.
        if (popupOpened_) lineEdit()->selectAll();
        if (Type(*static_cast<QKeyEvent *>(event))) {
            popupOpened_ = false;
            view()->setCurrentIndex(
                model()->index(currentIndex(), modelColumn(), rootModelIndex()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TItemComboBox::Settle() {
    QString text = currentText();
    if (!lineEdit()->hasAcceptableInput()) validator()->fixup(text);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) setCurrentIndex(index);
    // setCurrentIndex leaves the text alone when the index does not change.
    if (currentText() != itemText(currentIndex())) setEditText(itemText(currentIndex()));
}

void TItemComboBox::keyPressEvent(QKeyEvent *event) {
    if (Type(*event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TItemComboBox::Type(const QKeyEvent &event) {
    const QString typed = event.text();
    const bool plain = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (!plain || typed.size() != 1 || !typed.front().isPrint()) return false;
    QLineEdit *edit = lineEdit();
    // The character goes before the selection, or after the whole text when nothing is selected.
    const QString wanted =
        (edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text()) +
        typed;
    const int index = FirstBeginning(this, wanted);
    if (index < 0) return true;  // no item continues it: ignored, the selection stays
    setCurrentIndex(index);
    // setCurrentIndex leaves the text alone when the index does not change.
    const QString item = itemText(index);
    if (edit->text() != item) setEditText(item);
    edit->setSelection(static_cast<int>(item.size()),
                       static_cast<int>(wanted.size() - item.size()));
    return true;
}

std::string TItemComboBox::ChosenText() {
    Settle();
    return currentText().toStdString();
}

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
    WithoutUndo([&] { appendPlainText(line); });
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
}

void TResultMemo::RemoveLastLine() {
    WithoutUndo([&] {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        // With the line goes the line break before it, unless it is the only line.
        if (cursor.block().previous().isValid())
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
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
