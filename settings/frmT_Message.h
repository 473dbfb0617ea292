#pragma once
// The "please wait" window: borderless, without a taskbar entry, centred on the screen, 640 by 360
// pixels, with the institution's logo as its picture (imgLogo, from the top-left corner at its
// own size) and over it the white text of Label1. WaitBoxShow puts it up and takes it down; the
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
// PNG, GIF, BMP, WMF, EMF, RLE that exists (letter case aside); "" when there is none. The first
// one found is the logo even when it cannot be read as a picture.
QString InstitutionLogoPath();

}  // namespace varto
