/*
 * Serves the files below one folder over HTTP on localhost for tests. Each accepted connection has
 * its request line read once and gets a file or a 404, and then the connection is closed.
 * ContentType picks the header from the file's suffix, and Response builds the whole reply with
 * Connection: close. A request for /stop closes the listening server, so later connections are
 * refused while sockets already open still get answers.
 */
#include "StaticServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

namespace quarmel::test {

namespace {

QByteArray ContentType(const QString& path) {
    static const std::pair<const char*, const char*> types[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript"},
        {"css", "text/css"},
        {"xml", "text/xml"},
        {"json", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"ogg", "audio/ogg"}};
    const QString suffix = QFileInfo(path).suffix();
    for (const auto& [known, type] : types) {
        if (suffix == QLatin1String(known))
            return type;
    }
    // Suffixes missing from the table, an empty suffix among them, are sent as plain bytes.
    return "application/octet-stream";
}

QByteArray Response(const QByteArray& status, const QByteArray& type, const QByteArray& body) {
    // Content-Length is the body's byte count, and Connection: close tells the client the socket
    // ends after this one reply.
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

StaticServer::StaticServer(const QString& folder, quint16 port)
    : fFolder(QDir(folder).absolutePath()) {
    connect(&fServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = fServer.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            answer(socket); // the request may be in already
        }
    });
    fServer.listen(QHostAddress::LocalHost, port);
}

// Answers once the request's head is in; its body, if any, is not read.
void StaticServer::answer(QTcpSocket* socket) {
    // The property keeps it to one reply per socket, since readyRead can fire again. A call made
    // before a whole line has arrived returns here and waits for the next readyRead.
    if (socket->property("answered").toBool() || !socket->canReadLine())
        return;
    const QList<QByteArray> request = socket->readLine().trimmed().split(' ');
    socket->setProperty("answered", true);
    // The path is the request line's second word with any query dropped and percent escapes
    // decoded, for example "GET /a%20b.png?x=1 HTTP/1.1" gives "/a b.png". A line of fewer than
    // two words gives an empty path.
    const QString path =
        request.size() >= 2 ? QUrl::fromPercentEncoding(request[1].split('?').first()) : QString();
    // A folder's address answers with its index.html, as static hosts do.
    const QString file =
        QDir::cleanPath(fFolder + path) + (path.endsWith('/') ? "/index.html" : QString());
    QByteArray reply;
    if (path == QLatin1String("/stop")) {
        fServer.close();
        reply = Response("200 OK", "text/plain", "stopped");
    } else if (request.first() != "GET" || !file.startsWith(fFolder + '/') ||
               !QFileInfo(file).isFile()) {
        reply = Response("404 Not Found", "text/plain", "not found");
    } else {
        QFile source(file);
        source.open(QIODevice::ReadOnly);
        reply = Response("200 OK", ContentType(file), source.readAll());
    }
    socket->write(reply);
    // The reply is queued before disconnecting, and the disconnected signal then hands the socket
    // to deleteLater.
    socket->disconnectFromHost();
}

} // namespace quarmel::test
