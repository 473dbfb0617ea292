#pragma once
// The rich-text viewer. The caller may set the caption, gives RTB1 the file to show
// (RTB1->setFileName, which raises platform::Error for a missing or unreadable file), may
// maximise the window and shows it modally.

#include <QDialog>

namespace platform::ui {
class RichTextBox;
}

namespace varto {

class frmT_rtfShow : public QDialog {
public:
    explicit frmT_rtfShow(QWidget *parent = nullptr);

    platform::ui::RichTextBox *RTB1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool placed_ = false;
};

}  // namespace varto
