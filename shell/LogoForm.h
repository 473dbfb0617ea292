#pragma once
// The splash of the main program and the start-up it carries: from the command line to the main
// window shown (shell/startup.h holds the steps). A frameless window of 640 × 360 pixels in the
// middle of the screen, with the progress lines written on it and the school's logo
// (Logo.JPG, .PNG, ... of the pictures folder) behind them when there is one.

#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace varto {

class MDIMain;

class LogoForm : public QWidget {
public:
    explicit LogoForm(QWidget *parent = nullptr);

    // The progress lines written so far, oldest first.
    QStringList ProgressLines;
    QPixmap Picture;

    // The whole start-up, from the program's arguments (without the program's name). Returns the
    // main window, shown and owned by the caller; a step that cannot go on ends the program.
    MDIMain *Form_Load(const QStringList &arguments);

    void ProgressWrite(const QString &line);
    // The logo of the pictures folder, when there is one.
    void LogoLoad();

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace varto
