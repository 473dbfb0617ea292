#pragma once
// The "please wait" window: borderless, without a taskbar entry, centred on the screen, with the
// institution's logo beside the text of Label1. WaitBoxShow puts it up and takes it down; the
// window itself only shows what it is given.

#include <QWidget>

class QLabel;

namespace varto {

class frmT_Message : public QWidget {
public:
    explicit frmT_Message(QWidget *parent = nullptr);

    QLabel *imgLogo;
    QLabel *Label1;

    void Form_Load();
};

// The institution's logo: "Logo" in the pictures folder with the first of the extensions JPG,
// PNG, GIF, BMP, WMF, EMF, RLE that exists (letter case aside); "" when there is none.
QString InstitutionLogoPath();

}  // namespace varto
