// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;

namespace brusvol::ui {
class TLinkLabel;
}

// The main window: the picture, the menu that opens the calculator windows, and the link to
// the maker's web page.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(QWidget *parent = nullptr);
    // The main window owns the calculator windows: with it go the program-wide pointers.
    ~TForm1() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void ISO4480831Click();
    void N2708751Click();
    void N2Click();
    void N3Click();
    void Label1Click();
    void OpenModally(QDialog *window);

    struct Controls {
        QMenuBar *MainMenu1;
        QMenu *N1;
        QAction *ISO4480831, *N2708751, *N2, *N3;
        QLabel *Image1;
        brusvol::ui::TLinkLabel *Label1;
    };
    Controls ui_{};
    bool shownBefore_ = false;
};

extern TForm1 *Form1;

// The maker's web page, opened by the main window's link.
extern const char *const WebAddress;
