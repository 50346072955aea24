// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "CalculatorDialog.h"
#include "logic/board_tally.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brusvol::ui {
class TResultMemo;
}

// The board volume window: width, height and length in centimetres and a number of boards,
// a running list of result lines with its total, and how many such boards make a cubic metre.
class TForm2 : public brusvol::ui::TCalculatorDialog {
    Q_OBJECT

  public:
    explicit TForm2(QWidget *parent = nullptr);

  protected:
    void FormShow() override;

  private:
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Button1Click();
    void Button2Click();
    void ShowTotal(const std::string &total);

    struct Controls {
        QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
        QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
        QPushButton *Button1, *Button2;
        brusvol::ui::TResultMemo *Memo1;
    };
    Controls ui_{};
    brusvol::TBoardTally tally_;
};

extern TForm2 *Form2;
