/*
 * Lets the programs of one user list and message each other's windows over local sockets, with one
 * line for each question and each answer. Publishing sets up a Tracker, which copies the window
 * list into a locked Snapshot from the user-interface thread, and a ServerThread, which answers
 * from that copy without touching a window. A search reads this program's windows directly and
 * sends LIST to the other sockets. Each window found gets a handle, which postWindowMessage()
 * resolves to a local delivery or a POST question, so a search has to come before a post.
 */
#include "platform/os/window_directory.h"

#include "platform/os/files.h"
#include "platform/os/program_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QWindow>
#include <memory>

namespace platform::os {

namespace {

constexpr int kConnectMs = 1000;
// Applies to each wait separately, so an answer that arrives in pieces may take longer as a whole.
constexpr int kAnswerMs = 3000;
const char *const kIdProperty = "platformWindowId";

// The id is unique only within its own program; handleFor() turns it into a handle that is unique
// across programs.
struct Listed {
    quint32 id;
    QString title;
};

// This program's visible, titled top-level windows; each gets a number of its own on first sight.
QList<Listed> ownWindows()
{
    QList<Listed> out;
    // Without a QGuiApplication there are no windows to ask for, so a console program lists none.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    // Counting starts at 1 because a missing property reads as 0. The number is kept on the window
    // itself, so it goes when the window goes and a later window gets a new one.
    static quint32 nextId = 0;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || w->parent() || w->title().isEmpty())
            continue;
        QVariant id = w->property(kIdProperty);
        if (!id.isValid()) {
            id = ++nextId;
            w->setProperty(kIdProperty, id);
        }
        out.append({id.toUInt(), w->title()});
    }
    return out;
}

// Looks the window up afresh by its id, so no pointer to a closed window is ever kept. A hidden
// window counts as gone, but a title is not required here.
QWindow *ownWindow(quint32 id)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->property(kIdProperty).toUInt() == id && w->isVisible())
            return w;
    return nullptr;
}

// Acts on a message in the window's own thread, after the poster has gone on.
bool deliver(quint32 id, int message)
{
    // This check gives the poster its answer. The lookup is repeated in the queued call, because
    // the window may close before the event loop gets there.
    if (!ownWindow(id))
        return false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [id, message] {
            QWindow *w = ownWindow(id);
            if (!w)
                return;
            // Other message numbers are accepted and have no effect.
            if (message == kMessageClose)
                w->close();
            else if (message == kMessageQuit)
                QCoreApplication::quit();
            else if (message == kMessageActivate) {
                // Clears the minimized bit alone, so a window that was maximized before comes back
                // maximized.
                if (w->windowStates() & Qt::WindowMinimized)
                    w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
                w->raise();
                w->requestActivate();
            }
        },
        Qt::QueuedConnection);
    return true;
}

// What the socket thread answers from: a copy of the window list, renewed by the user-interface
// thread whenever a window shows, hides, closes or changes its title.
struct Snapshot {
    QMutex mutex;
    QList<Listed> windows;
    bool has(quint32 id)
    {
        QMutexLocker lock(&mutex);
        for (const Listed &l : windows)
            if (l.id == id)
                return true;
        return false;
    }
};

// Sits as an event filter on the application object and renews the snapshot after events that may
// change the list. It runs in the user-interface thread, so pending_ needs no lock; only the
// snapshot is shared.
class Tracker final : public QObject {
public:
    // Filling the snapshot here means that the list is ready before the socket thread starts.
    explicit Tracker(Snapshot *s) : snapshot_(s) { refresh(); }
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::WindowTitleChange:
        case QEvent::ParentChange:
            if ((obj->isWindowType() || obj->isWidgetType()) && !pending_) {
                pending_ = true;
                // A filter sees an event before its receiver does, and at a Close event the window
                // is still there, so the list is read on the next turn of the event loop. A burst
                // of events in one turn costs one refresh. With this as context, the timer does
                // nothing once the tracker is destroyed.
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    refresh();
                });
            }
            break;
        default: break;
        }
        // The events are only watched; returning true would keep them from the windows.
        return false;
    }
    void refresh()
    {
        // The list is built before the lock is taken, so the socket thread waits only for the
        // assignment.
        const QList<Listed> now = ownWindows();
        QMutexLocker lock(&snapshot_->mutex);
        snapshot_->windows = now;
    }

private:
    Snapshot *snapshot_;
    bool pending_ = false;
};

// Runs in the socket thread. "LIST" gives [[1,"Title"],[2,"Other"]], "POST 2 16" gives {"ok":true}
// or {"ok":false}, and anything else gives {}. Compact JSON escapes line breaks inside titles, so
// the newline added by the caller can mark the end of the answer.
QByteArray answer(Snapshot *snapshot, const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.value(0) == "LIST") {
        QJsonArray list;
        QMutexLocker lock(&snapshot->mutex);
        for (const Listed &l : snapshot->windows)
            list.append(QJsonArray{qint64(l.id), l.title});
        return QJsonDocument(list).toJson(QJsonDocument::Compact);
    }
    if (words.value(0) == "POST" && words.size() == 3) {
        const quint32 id = words.at(1).toUInt();
        const int message = words.at(2).toInt();
        // The answer rests on the snapshot, since windows may be touched only in the
        // user-interface thread. deliver() is queued to that thread and finds nothing if the
        // window has gone meanwhile.
        bool ok = snapshot->has(id);
        if (ok)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [id, message] { deliver(id, message); }, Qt::QueuedConnection);
        return QJsonDocument(QJsonObject{{QStringLiteral("ok"), ok}}).toJson(QJsonDocument::Compact);
    }
    return QByteArrayLiteral("{}");
}

// Answering from a thread of its own keeps a program reachable while its user interface is busy.
// ask() blocks its caller, so two programs searching at the same moment would otherwise wait for
// each other until the time runs out.
class ServerThread final : public QThread {
public:
    ServerThread(QString name, Snapshot *s) : name_(std::move(name)), snapshot_(s) {}
    // Call it only after start(): it waits until run() has tried to listen. The loop covers both a
    // decision made before the wait and a wake-up without one.
    bool waitListening()
    {
        QMutexLocker lock(&mutex_);
        while (!decided_)
            cond_.wait(&mutex_);
        return listening_;
    }

protected:
    void run() override
    {
        // Created here rather than as a member, so that the server and its sockets belong to this
        // thread and are served by its event loop.
        QLocalServer server;
        // Has to precede listen(), which applies the access rights as it makes the socket.
        server.setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(name_);  // a socket left by an earlier process of the same number
        const bool ok = server.listen(name_);
        {
            QMutexLocker lock(&mutex_);
            listening_ = ok;
            decided_ = true;
            cond_.wakeAll();
        }
        if (!ok)
            return;
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, this] {
            while (QLocalSocket *sock = server.nextPendingConnection()) {
                QObject::connect(sock, &QLocalSocket::disconnected, sock, &QObject::deleteLater);
                QObject::connect(sock, &QLocalSocket::readyRead, sock, [sock, this] {
                    // A question that has arrived only in part stays in the buffer until its
                    // newline comes.
                    while (sock->canReadLine())
                        sock->write(answer(snapshot_, sock->readLine()) + '\n');
                    sock->flush();
                });
            }
        });
        exec();
    }

private:
    QString name_;
    Snapshot *snapshot_;
    QMutex mutex_;
    QWaitCondition cond_;
    bool decided_ = false;
    bool listening_ = false;
};

struct Publication {
    Snapshot snapshot;
    std::unique_ptr<Tracker> tracker;
    std::unique_ptr<ServerThread> thread;
    QString name;
    // The thread reads the snapshot through a plain pointer, so it has to finish before any member
    // is destroyed.
    ~Publication()
    {
        if (thread) {
            thread->quit();
            thread->wait();
        }
    }
};

std::unique_ptr<Publication> g_publication;

struct Target {
    QString socket;  // "" for this program
    quint32 id = 0;
};
// The two tables mirror each other: handle to window, and window to handle. They have no lock, so
// searches and posts belong in one thread.
QHash<quint32, Target> g_targets;
QHash<QString, quint32> g_handleOf;

quint32 handleFor(const QString &socket, quint32 id)
{
    const QString key = socket + QLatin1Char('#') + QString::number(id);
    auto it = g_handleOf.constFind(key);
    if (it != g_handleOf.constEnd())
        return it.value();
    // Entries are never removed, so the size plus one is always a new number, and the first handle
    // is 1. Erasing a target would let a later window receive a handle already in use.
    const quint32 h = quint32(g_targets.size() + 1);
    g_targets.insert(h, Target{socket, id});
    g_handleOf.insert(key, h);
    return h;
}

// One question to another program; nothing when it does not answer.
std::optional<QByteArray> ask(const QString &socketPath, const QByteArray &question)
{
    // The waitFor calls work without an event loop but block the calling thread.
    QLocalSocket sock;
    sock.connectToServer(socketPath);
    if (!sock.waitForConnected(kConnectMs)) {
        // Only these two errors show that nobody listens. After a timeout the socket file stays,
        // as its program may just be slow.
        const auto err = sock.error();
        if (err == QLocalSocket::ConnectionRefusedError || err == QLocalSocket::ServerNotFoundError)
            QLocalServer::removeServer(socketPath);  // its program has gone without closing it
        return std::nullopt;
    }
    sock.write(question + '\n');
    if (!sock.waitForBytesWritten(kAnswerMs))
        return std::nullopt;
    QByteArray got;
    while (!got.contains('\n')) {
        if (!sock.waitForReadyRead(kAnswerMs))
            return std::nullopt;
        got += sock.readAll();
    }
    sock.disconnectFromServer();
    return got.left(got.indexOf('\n'));
}

QStringList otherSockets()
{
    const QDir dir(windowFolder());
    QStringList out;
    const QString own = g_publication ? g_publication->name : QString();
    // Sockets are listed only under the System filter. Sorting by name keeps the order of the
    // programs steady between searches.
    for (const QString &entry : dir.entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(entry);
        // This program's windows are already listed directly; asking its own socket would list
        // them twice.
        if (path != own)
            out << path;
    }
    return out;
}

}  // namespace

QString windowFolder()
{
    const QString env = qEnvironmentVariable("VARTO_WINDOW_FOLDER");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("varto-windows"));
}

bool publishWindows(const QString &dataFolder)
{
    const QString folder = windowFolder();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Eight hex digits stand for the data folder, which keeps the name short and free of slashes:
    // "Varto2000.1a2b3c4d.4711" for process 4711. Local socket paths have a tight length limit.
    const QByteArray hash =
        dataFolder.isEmpty()
            ? QByteArrayLiteral("-")
            : QCryptographicHash::hash(nativePath(dataFolder).toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    const QString name = QDir(folder).filePath(programName() + QLatin1Char('.') + QString::fromLatin1(hash) +
                                               QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()));
    if (g_publication && g_publication->name == name)
        return true;
    // The old publication ends before the new one starts, so a failure below leaves the program
    // unpublished.
    unpublishWindows();
    auto pub = std::make_unique<Publication>();
    pub->name = name;
    pub->tracker = std::make_unique<Tracker>(&pub->snapshot);
    QCoreApplication::instance()->installEventFilter(pub->tracker.get());
    pub->thread = std::make_unique<ServerThread>(name, &pub->snapshot);
    pub->thread->start();
    // On failure pub is destroyed here, and Qt drops the tracker from the application's filters
    // along with it.
    if (!pub->thread->waitListening())
        return false;
    // Moving the pointer leaves the Publication where it is, so the snapshot addresses held by the
    // tracker and the thread stay good.
    g_publication = std::move(pub);
    // The socket thread must end before the application object goes.
    static QCoreApplication *watched = nullptr;
    // Connects once for each application object, however often the windows are published again.
    if (watched != QCoreApplication::instance()) {
        watched = QCoreApplication::instance();
        QObject::connect(watched, &QCoreApplication::aboutToQuit, [] { unpublishWindows(); });
        QObject::connect(watched, &QObject::destroyed, [] { unpublishWindows(); });
    }
    return true;
}

void unpublishWindows()
{
    if (!g_publication)
        return;
    // When called from the destroyed signal, instance() is already null.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(g_publication->tracker.get());
    g_publication.reset();
}

QString publishedWindowSocket()
{
    return g_publication ? g_publication->name : QString();
}

QList<TopLevelWindow> visibleTopLevelWindows()
{
    QList<TopLevelWindow> out;
    for (const Listed &l : ownWindows())
        out.append({handleFor(QString(), l.id), l.title});
    for (const QString &socket : otherSockets()) {
        const auto reply = ask(socket, QByteArrayLiteral("LIST"));
        // A program that stays silent is skipped and the search goes on. A reply that is no JSON
        // array adds nothing either.
        if (!reply)
            continue;
        for (const QJsonValue &v : QJsonDocument::fromJson(*reply).array()) {
            const QJsonArray pair = v.toArray();
            out.append({handleFor(socket, quint32(pair.at(0).toInteger())), pair.at(1).toString()});
        }
    }
    return out;
}

bool postWindowMessage(quint32 handle, int message)
{
    auto it = g_targets.constFind(handle);
    if (it == g_targets.constEnd())
        return false;
    if (it->socket.isEmpty())
        return deliver(it->id, message);
    // For id 2 and kMessageClose the question is "POST 2 16". No reply, or one without "ok",
    // counts as false.
    const auto reply = ask(it->socket, "POST " + QByteArray::number(it->id) + ' ' + QByteArray::number(message));
    return reply && QJsonDocument::fromJson(*reply).object().value(QStringLiteral("ok")).toBool();
}

}  // namespace platform::os
