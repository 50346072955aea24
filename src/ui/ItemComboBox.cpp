// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace brusvol::ui {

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
    setCurrentIndex(
        findText(QString::fromUtf8(initial.data(), static_cast<qsizetype>(initial.size())),
                 Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TItemComboBox::MakeEditable() {
    if (isEditable()) return;
    // Editable, so that the completed rest can be shown selected; the default completer of an
    // editable combo box completes inline.
    setEditable(true);
    // The new edit part joined the end of the window's focus chain; it goes back right after
    // the list, where an edit part built with the list stands. It passes its focus on to the
    // list, so setTabOrder would take it for the list itself without that for a moment.
    lineEdit()->setFocusProxy(nullptr);
    setTabOrder(this, lineEdit());
    lineEdit()->setFocusProxy(this);
    // Typing is heard from the edit part: it bears the list's name.
    lineEdit()->setAccessibleName(accessibleName());
    setInsertPolicy(QComboBox::NoInsert);
    setValidator(new TItemValidator(this));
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
    if (!isEditable()) return;  // nothing typed yet: the text is the chosen item's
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
    if (edit == nullptr) return false;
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

}  // namespace brusvol::ui
