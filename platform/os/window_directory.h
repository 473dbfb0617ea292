#pragma once
// Finding and closing the windows of the system's programs. Each program that publishes its
// windows answers on a local socket named after the program, its data folder and its process,
// in a folder private to the user; a search asks every published program for its visible
// top-level windows, the asking program's own windows first. A handle stands for one window of
// one program for the life of the asking program; 0 is no window.

#include <QList>
#include <QString>

namespace platform::os {

inline constexpr int kMessageClose = 16;  // the window closes as if the operator closed it
inline constexpr int kMessageQuit = 18;  // the program leaves its event loop
inline constexpr int kMessageActivate = 6;  // the window comes to the front, restored, and takes the input

struct TopLevelWindow {
    quint32 handle = 0;
    QString title;
};

// $VARTO_WINDOW_FOLDER when set (tests), else "varto-windows" in the user's runtime folder.
QString windowFolder();

// Starts answering for this program's windows; again with another data folder renames the
// socket. False when the socket cannot be made.
bool publishWindows(const QString &dataFolder);
void unpublishWindows();
// The socket this program answers on, "" when it does not publish.
QString publishedWindowSocket();

// Visible top-level windows with a title, this program's first, then those of the other
// published programs (programs that no longer answer are passed over, and their sockets
// removed).
QList<TopLevelWindow> visibleTopLevelWindows();

// Posts a message to a window; true when the window was there to take it. The window acts on
// it after this returns, when its program handles its events.
bool postWindowMessage(quint32 handle, int message);

}  // namespace platform::os
