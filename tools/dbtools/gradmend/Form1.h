#pragma once
// The levels renaming program's window: a small tool window without buttons whose label Label1
// (on the grey shadow Label2) names the database being renamed. It locates the installation at
// load (no data folder: the message and the end), renames every database of the list at the first
// activation, one second each, and closes.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace gradmend {

class Form1 : public QWidget {
public:
    explicit Form1(QString programFolder, QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;

    // The files renamed so far, in order.
    const QStringList &renamed() const { return renamed_; }

    // How the window waits after each database (1 s); tests make it instant or look in it.
    using Wait = std::function<void(int milliseconds)>;
    static void setWait(Wait wait);

    void Form_Load();
    void Form_Activate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString programFolder_;
    QString dataFolder_;
    QStringList renamed_;
    bool activated_ = false;
};

}  // namespace gradmend
