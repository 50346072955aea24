// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>
#include <array>

namespace brusvol::ui {

namespace {

// Liberation Sans keeps Arial's widths, the nearest of Debian's fonts to the Windows ones.
constexpr std::array<QLatin1StringView, 5> kFormFamilies{
    QLatin1StringView("MS Sans Serif"), QLatin1StringView("Microsoft Sans Serif"),
    QLatin1StringView("Liberation Sans"), QLatin1StringView("Arial"),
    QLatin1StringView("DejaVu Sans")};

// The first of the form families that is installed with Cyrillic letters, alone: with a missing
// family in its list, or more than one, a font sends the font database through the system's
// fallback search each time it is loaded, and so does every Russian text in a family without
// them (Wine's bitmap "MS Sans Serif" has Latin letters only). With none of them installed, the
// whole list, and the font database chooses.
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

// What a screen reader finds of a TLinkLabel: a link named by its text that can be pressed.
class TLinkAccessible : public QAccessibleWidget {
  public:
    explicit TLinkAccessible(TLinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        QString own = QAccessibleWidget::text(t);  // not const: returned by move
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        return static_cast<const TLinkLabel *>(widget())->text();
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override {
        if (actionName == pressAction())
            emit static_cast<TLinkLabel *>(widget())->Activated();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *LinkAccessible(const QString & /*className*/, QObject *object) {
    auto *link = qobject_cast<TLinkLabel *>(object);
    return link != nullptr ? new TLinkAccessible(link) : nullptr;
}

}  // namespace

TLinkLabel::TLinkLabel(QWidget *parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LinkAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Activated();
}

void TLinkLabel::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        emit Activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    // The focus frame shows where the keyboard is once it is used to move around; the link's
    // look stays as it is otherwise, also with the focus it has from the start.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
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
