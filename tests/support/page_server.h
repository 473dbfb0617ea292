#pragma once
// A web server on 127.0.0.1 for tests: each GET request is answered by the test's handler from
// its target (path and query), and the targets are kept in order. No traffic leaves the machine.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <optional>

class QTcpSocket;

namespace testsupport {

struct Page {
    QByteArray status = "200 OK";
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
};

class PageServer {
public:
    // The handler's answer for a target; nullopt leaves the request without any answer.
    using Handler = std::function<std::optional<Page>(const QByteArray &target)>;
    explicit PageServer(Handler handler);

    // "http://127.0.0.1:<port>" followed by the target.
    QString url(const QString &target = QString()) const;
    // The targets of the requests received, in order.
    const QList<QByteArray> &requests() const { return requests_; }

private:
    void answer(QTcpSocket *socket);
    Handler handler_;
    QHash<QTcpSocket *, QByteArray> buffer_;
    QList<QByteArray> requests_;
    // Last, so that it goes first: its sockets, closed as it goes, still reach the buffers.
    QTcpServer server_;
};

}  // namespace testsupport
