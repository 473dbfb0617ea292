#pragma once
// The scanner program's window: three steps down the left side (choose the scanner, scan, save),
// the exit mark, the display box of the scanned picture with its zoom buttons in crop mode, and
// the side panel with the message of the command line or the crop help.

#include "tools/scanner/command_line.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform::scan {
class Scanner;
}

namespace scanvelo {

// The caption callers look for: the main program waits for it, and a second start finds the first.
inline constexpr const char *kWindowCaption = "Skanitor Pane";
// The title of the program's message boxes.
inline constexpr const char *kProgramTitle = "Skanitor Desk";

// The display box: the picture at its current zoom, with the crop frame drawn over it (never into it).
class PictureBox final : public QWidget {
public:
    explicit PictureBox(QWidget *parent);
    QImage picture;  // what the box shows
    bool frameShown = false;
    QPoint framePoint;
    QSize frameSize;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class frmScanner final : public QWidget {
public:
    // handOffPath: in crop mode, the file that receives the crop as PNG ("" for none).
    frmScanner(const ScanOptions &options, const QString &handOffPath, QWidget *parent = nullptr);
    ~frmScanner() override;

    QList<QLabel *> lblBorder;  // hot areas: 0 choose the scanner, 1 scan, 2 save, 3 exit
    QFrame *shpPoint = nullptr;
    PictureBox *picScan = nullptr;
    QFrame *fraZoom = nullptr;
    QPushButton *cmdZoomOut = nullptr;
    QPushButton *cmdZoomIn = nullptr;
    QLabel *lblSuccess = nullptr;
    QPlainTextEdit *txtOptionalMessage = nullptr;

    QImage picBuffer;  // the scanned picture at full size
    QImage picCropped;  // the last crop

    // Window state.
    bool TwainAvailable = false;
    int HotAreaCurrent = -1;
    bool CropFrameShown = false;
    QPoint CropFramePoint;

    const ScanOptions &options() const { return options_; }
    platform::scan::Scanner *scanner() const { return scanner_.get(); }

    // The actions of the hot areas, the zoom buttons and the display box.
    void lblBorder_Click(int index);
    void cmdZoom_Click(bool zoomIn);
    void picScan_MouseMove(QPoint pos);
    void picScan_MouseDown(QPoint pos);

    // The crop help the side panel shows when the command line brings no message.
    static QStringList builtInHelpLines();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void hoverOver(int index);
    void chooseSource();
    void scan();
    void save();
    void fit(int boxHeight, int boxWidth);

    ScanOptions options_;
    QString handOffPath_;
    std::unique_ptr<platform::scan::Scanner> scanner_;
    bool loaded_ = false;
    bool scanning_ = false;
    bool closeAfterScan_ = false;
};

}  // namespace scanvelo
