#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quarmel {

// How a second start of the program hands a project file to the editor already running for
// the user: a local socket beside the program's single-instance lock, open to this user only.
class TInstanceChannel : public QObject {
    Q_OBJECT
public:
    // The channel's socket: the user's runtime folder (the temporary folder without one) +
    // "Quarmel.socket".
    static QString SocketPath();
    // Hands fileName to the running editor, trying for a while in case that editor is still
    // starting. False when no editor took it.
    static bool Send(const QString& fileName);

    explicit TInstanceChannel(QObject* parent = nullptr);

    // Starts listening; the caller holds the single-instance lock, so a socket left by a killed
    // editor is removed first. False when the socket cannot be made.
    bool listen();

signals:
    // A later start asked for the project file to be opened.
    void openRequested(const QString& fileName);

private:
    void accept();

    QLocalServer fServer;
};

} // namespace quarmel
