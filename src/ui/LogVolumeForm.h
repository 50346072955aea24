// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>

#include "CalculatorDialog.h"
#include "logic/log_tally.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brusvol::ui {

class TItemComboBox;
class TResultMemo;

// The controls of a log volume window that take part in its tab order.
enum class TLogControl : std::uint8_t {
    ComboBox1,
    ComboBox2,
    Edit1,
    Button1,
    Button2,
    Memo1,
    Button3
};

// Where the ISO and the GOST windows differ.
struct TLogVolumeFormConfig {
    const char *caption = nullptr;
    QSize clientSize;
    Qt::WindowFlags flags;
    const char *label7Text = nullptr;
    QPoint label7Position;
    std::array<TLogControl, 7> tabOrder{};
    const TLogVolumeTable *table = nullptr;
};

// A log volume window: length and diameter from two lists, a number of logs, a running list
// of result lines with its total, and an undo of the last calculation.
class TLogVolumeForm : public TCalculatorDialog {
    Q_OBJECT

  public:
    TLogVolumeForm(const TLogVolumeFormConfig &config, QWidget *parent);

  protected:
    void FormShow() override;
    void FinishControls() override;
    void changeEvent(QEvent *event) override;

  private:
    void Edit1Change();
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

    void Recolour();
    QWidget *Control(TLogControl control) const;
    void ShowTotal(const std::string &total);

    struct Controls {
        QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
        TItemComboBox *ComboBox1, *ComboBox2;
        QLineEdit *Edit1;
        QPushButton *Button1, *Button2, *Button3;
        TResultMemo *Memo1;
        QToolButton *SpeedButton1, *SpeedButton2;
    };
    Controls ui_{};
    TLogTally tally_;
};

}  // namespace brusvol::ui
