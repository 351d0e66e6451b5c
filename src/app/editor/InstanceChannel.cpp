/*
 * Passes project file names from a later start to the running editor over a local socket. The
 * sender connects, writes one UTF-8 line ended by '\n', and disconnects. The server accepts any
 * number of connections and emits openRequested for each non-empty complete line it reads.
 */
#include "editor/InstanceChannel.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace quarmel {

namespace {

// Up to 30 attempts, each waiting up to 2 s to connect and then pausing 100 ms.
constexpr int SendTries = 30;
constexpr int SendPauseMs = 100;
constexpr int WaitMs = 2000;

} // namespace

QString TInstanceChannel::SocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Quarmel.socket");
}

bool TInstanceChannel::Send(const QString& fileName) {
    for (int i = 0; i < SendTries; ++i) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        // Only a failed connect is retried; once connected, the single write decides the result.
        if (socket.waitForConnected(WaitMs)) {
            // The newline ends the line the receiver waits for with canReadLine.
            socket.write(fileName.toUtf8() + '\n');
            const bool sent = socket.waitForBytesWritten(WaitMs);
            socket.disconnectFromServer();
            // Waits only if the disconnect did not complete at once.
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(WaitMs);
            return sent;
        }
        QThread::msleep(SendPauseMs);
    }
    return false;
}

TInstanceChannel::TInstanceChannel(QObject* parent)
    : QObject(parent) {
    // Limits connections to the user who runs the editor.
    fServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&fServer, &QLocalServer::newConnection, this, &TInstanceChannel::accept);
}

bool TInstanceChannel::listen() {
    // Removes a socket file left by a killed editor; otherwise listen would fail because the name
    // is taken.
    QLocalServer::removeServer(SocketPath());
    return fServer.listen(SocketPath());
}

void TInstanceChannel::accept() {
    while (QLocalSocket* socket = fServer.nextPendingConnection()) {
        // Each socket deletes itself once its peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only complete lines are read; a partial line stays buffered until the next
            // readyRead.
            while (socket->canReadLine()) {
                // chopped(1) drops the trailing '\n'; empty lines are skipped below.
                const QString fileName = QString::fromUtf8(socket->readLine().chopped(1));
                if (!fileName.isEmpty())
                    emit openRequested(fileName);
            }
        });
    }
}

} // namespace quarmel
