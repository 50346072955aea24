// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QUrl>

#include "Controls.h"
#include "LinkLabel.h"
#include "MenuBarStyle.h"
#include "Messages.h"
#include "Pictures.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"

TForm1 *Form1 = nullptr;

const char *const WebAddress = "https://" BRUSVOL_WEB_DOMAIN "/";

namespace {

using namespace brusvol::ui;

// The swirl drawn unscaled and centred, cut off at the edges; the offset rounds toward zero. It
// is drawn for the screen's device pixel ratio when the label first paints at that ratio.
class TSwirlView : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent * /*event*/) override {
        const qreal ratio = devicePixelRatioF();
        if (picture_.isNull() || picture_.devicePixelRatio() != ratio) {
            const QPoint offset((width() - kSwirlSize.width()) / 2,
                                (height() - kSwirlSize.height()) / 2);
            // Only the part that shows: the whole swirl took a fifth of the start-up time.
            const QRect shown = QRect(-offset, size()) & QRect(QPoint(0, 0), kSwirlSize);
            picture_ = SwirlPicture(shown, ratio);
            pictureAt_ = shown.topLeft() + offset;
        }
        QPainter painter(this);
        painter.drawPixmap(pictureAt_, picture_);
    }

  private:
    QPixmap picture_;
    QPoint pictureAt_;
};

}  // namespace

// A fixed frame on Windows too (without the hint Qt gives it a resizing border), with the system
// menu and the minimise button but no maximise button.
TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    auto &ui = ui_;
    setWindowTitle(QStringLiteral("Brusvol"));
    setFont(FormFont());

    ui.MainMenu1 = new QMenuBar(this);
    ui.MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(ui.MainMenu1);
#ifdef Q_OS_WIN
    // A style of the application's kind; the window owns it, and the bar, made first, goes first.
    auto *barStyle = new TMenuBarStyle(QApplication::style()->name());
    barStyle->setParent(this);
    ui.MainMenu1->setStyle(barStyle);
#endif
    ui.N1 = ui.MainMenu1->addMenu(QStringLiteral("Кубатура бревна"));
    ui.N1->setObjectName(QStringLiteral("N1"));
    ui.N1->menuAction()->setObjectName(QStringLiteral("N1"));
    ui.N1->setFont(FormFont());  // a menu is a window of its own and inherits no font
    ui.ISO4480831 = ui.N1->addAction(QStringLiteral("ISO 4480-83"));
    ui.ISO4480831->setObjectName(QStringLiteral("ISO4480831"));
    ui.N2708751 = ui.N1->addAction(QStringLiteral("ГОСТ 2708-75 "));
    ui.N2708751->setObjectName(QStringLiteral("N2708751"));
    ui.N2 = ui.MainMenu1->addAction(QStringLiteral("Кубатура доски"));
    ui.N2->setObjectName(QStringLiteral("N2"));
    ui.N3 = ui.MainMenu1->addAction(QStringLiteral("Выход"));
    ui.N3->setObjectName(QStringLiteral("N3"));

    auto *client = new QWidget(this);
    client->setFixedSize(259, 110);
    setCentralWidget(client);
    // The window takes the size of the client area and the menu bar above it, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ui.Image1 = Place<TSwirlView>(client, "Image1", {0, 0, 259, 110});
    ui.Label1 = Place<TLinkLabel>(client, "Label1", {8, 88, 1, 1});
    ui.Label1->setFont(FormFont(15));
    SetLabelText(ui.Label1, QStringLiteral("Разработано:   ") + QStringLiteral(BRUSVOL_WEB_DOMAIN));
    QPalette yellow = ui.Label1->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    ui.Label1->setPalette(yellow);

    connect(ui.ISO4480831, &QAction::triggered, this, &TForm1::ISO4480831Click);
    connect(ui.N2708751, &QAction::triggered, this, &TForm1::N2708751Click);
    connect(ui.N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(ui.N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(ui.Label1, &TLinkLabel::Activated, this, &TForm1::Label1Click);
}

TForm1::~TForm1() {
    if (Form1 != this) return;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
}

void TForm1::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!shownBefore_) CentreOnScreen(this);
    shownBefore_ = true;
}

void TForm1::ISO4480831Click() {
    Guarded([&] { OpenModally(Form3); });
}

void TForm1::N2708751Click() {
    Guarded([&] { OpenModally(Form4); });
}

void TForm1::N2Click() {
    Guarded([&] { OpenModally(Form2); });
}

void TForm1::OpenModally(QDialog *window) {
    // A menu item answers whoever pressed it, a screen reader too, only when its handler
    // returns, and exec() returns when the window closes: the event loop opens the window.
    QMetaObject::invokeMethod(
        this,
        [this, window] {
            if (QApplication::activeModalWidget() != nullptr) return;  // one is open already
            Guarded([&] { window->exec(); });
            // Back in the main window, its one control takes the keyboard focus, so that a
            // screen reader has more to tell than the window's title.
            ui_.Label1->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void TForm1::N3Click() {
    Guarded([this] { close(); });
}

void TForm1::Label1Click() {
    // As with the shell's "open", a page that cannot be opened is passed over in silence.
    Guarded([] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebAddress))); });
}
