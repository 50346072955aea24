// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

#include <span>
#include <string>
#include <string_view>

class QKeyEvent;

namespace brusvol::ui {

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

}  // namespace brusvol::ui
