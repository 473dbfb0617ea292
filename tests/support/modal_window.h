#pragma once
// Driving a window that the code under test shows modally: `drive` works the window from inside
// its modal loop, and a window still open afterwards fails the test and is closed with `close`.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

template <typename Form>
void whileModal(const std::function<void(Form &)> &drive, const std::function<void(Form &)> &close)
{
    QTimer::singleShot(0, [drive, close] {
        auto *form = dynamic_cast<Form *>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "the window is not shown";
            return;
        }
        drive(*form);
        if (form->isVisible()) {
            ADD_FAILURE() << "the window is still open";
            close(*form);
        }
    });
}

}  // namespace testsupport
