#pragma once
// The viewer's start: the installation settings must be readable, the operator types the
// database password, then the window opens.

#include <QString>
#include <functional>
#include <memory>

namespace tabscope {

class Form1;

struct StartOptions {
    QString savedStatementsPath;  // "" for the program folder's Tabscope.MDB
    std::function<void(int seconds)> wait;  // the delay after wrong passwords; empty: a real wait
};

// Checks the installation settings (their message and exit code 1 when they cannot be read) and
// asks for the database password (cancelled: exit code 0). On success `window` holds the shown
// window, and the result is -1: the program runs.
int TabscopeStart(std::unique_ptr<Form1> &window, const StartOptions &options = {});

}  // namespace tabscope
