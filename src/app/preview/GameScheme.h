#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace quarmel {

// The address of a file of the game, the way the phone's shell addresses it: assets/ holds the
// page, its texts, pictures and sounds, res/ the interface pictures. Path starts without a
// slash, such as "assets/index.html".
QUrl GameUrl(const QString& path);

// Makes the game's address scheme known to the web engine; before the application object is
// made, as the web engine requires.
void RegisterGameScheme();

// Serves the game's files as the phone's shell does: every request for assets/... or res/... is
// answered with the file of that name from the first of the folders that holds it, anything
// else is refused.
class TGameSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit TGameSchemeHandler(QObject* parent = nullptr);

    // The folders looked in, first first; each ends in a separator.
    void setFolders(const QStringList& folders) { fFolders = folders; }
    // The file of folders that answers path, or an empty string.
    QString fileFor(const QString& path) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QStringList fFolders;
};

} // namespace quarmel
