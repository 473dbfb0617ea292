#pragma once
// The sample add-on's one window: a borderless picture that fills it, the four options of the
// display mode, the list of the set's students, and the transparent label at the top right that
// closes it, and with it the program. It writes nothing.

#include "tools/addon/glimbo.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QRadioButton;

namespace platform::db {
class DataSource;
}

namespace glimbo {

class frmMain : public QWidget {
public:
    explicit frmMain(ParamLineState state, QWidget *parent = nullptr);
    ~frmMain() override;

    QLabel *imgBackground;
    QList<QRadioButton *> Option1;
    QListWidget *List1;
    QLabel *lblClose;
    platform::db::DataSource *Data1;

    const ParamLineState &Params() const { return state_; }
    // Binds the data control to the branch database and fills the list with the surnames. Raises
    // the engine's error when the database cannot be read.
    void Form_Load();
    void StudentListFill(const QString &fieldText, bool capitals);
    void Option1_Click(int index);
    void lblClose_Click();

    // Called when the window closes (the program ends then).
    std::function<void()> closed;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ParamLineState state_;
    bool centred_ = false;
};

// The start of the program: reads the command line and opens the branch database. The window to
// show; nullptr after the operator was told why the program ends, with the exit code set.
std::unique_ptr<frmMain> Glimbo01Open(const QString &commandLine, int &exitCode);

}  // namespace glimbo
