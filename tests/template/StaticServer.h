#pragma once

#include <QString>
#include <QTcpServer>

namespace quarmel::test {

// A static web host on 127.0.0.1 for the browser tests: answers GET requests with the files
// below a folder, one request a connection, like any static host (no rewrites, no special
// headers). A request for /stop closes it: from then on every connection is refused, as when a
// host is gone. Serves while the thread's event loop runs.
class StaticServer : public QObject {
    Q_OBJECT
public:
    // Listens on port, or on a free one for 0.
    explicit StaticServer(const QString& folder, quint16 port = 0);

    // The port listened on; 0 when listening failed.
    quint16 port() const { return fServer.serverPort(); }
    bool stopped() const { return !fServer.isListening(); }

private:
    void answer(QTcpSocket* socket);

    QString fFolder;
    QTcpServer fServer;
};

} // namespace quarmel::test
