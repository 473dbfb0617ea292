/*
 * Collects the bytes of each connection until the request's headers are complete, passes the
 * target to the handler and writes the page back, one answer per connection.
 */
#include "support/page_server.h"

#include <QTcpSocket>

namespace testsupport {

PageServer::PageServer(Handler handler) : handler_(std::move(handler))
{
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket *s = server_.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                buffer_.remove(s);
                s->deleteLater();
            });
        }
    });
    // Port 0 lets the system pick a free port, which url() then reads from the server.
    server_.listen(QHostAddress::LocalHost, 0);
}

QString PageServer::url(const QString &target) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(target);
}

void PageServer::answer(QTcpSocket *s)
{
    // A request may arrive in pieces; the blank line ends its headers.
    buffer_[s] += s->readAll();
    if (!buffer_[s].contains("\r\n\r\n"))
        return;
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1".
    const QByteArray target = buffer_[s].split(' ').value(1);
    buffer_.remove(s);
    requests_.append(target);
    const std::optional<Page> page = handler_(target);
    if (!page)
        return;
    s->write("HTTP/1.1 " + page->status + "\r\nContent-Type: " + page->contentType + "\r\nContent-Length: " +
             QByteArray::number(page->body.size()) + "\r\nConnection: close\r\n\r\n" + page->body);
    s->disconnectFromHost();
}

}  // namespace testsupport
