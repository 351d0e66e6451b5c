#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <vector>

namespace quarmel {

// The address of a file of the game in the preview's play number play, the way the phone's
// shell addresses it below a folder of that number: assets/ holds the page, its texts,
// pictures and sounds, res/ the interface pictures. Path starts without a slash, such as
// "assets/index.html". Every play has addresses of its own, so that the web engine shows no
// file it kept from an earlier play; all plays share one origin, and with it the game's
// progress.
QUrl GameUrl(const QString& path, int play);

// Makes the game's address scheme known to the web engine; before the application object is
// made, as the web engine requires.
void RegisterGameScheme();

// Serves the game's files as the phone's shell does: every request for assets/... or res/...,
// below the folder of a play, is answered with the file of that name from the first of the folders
// that holds it, anything else is refused. While files are still coming, a request for one not
// there yet waits for it.
class TGameSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit TGameSchemeHandler(QObject* parent = nullptr);

    // The folders looked in, first first; each ends in a separator.
    void setFolders(const QStringList& folders) { fFolders = folders; }
    // The file of folders that answers path, or an empty string.
    QString fileFor(const QString& path) const;
    // Whether files are still being written into the folders: requests wait for them until
    // this goes off.
    void setFilesComing(bool coming);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    // Answers the job; false when its file is not there (yet).
    bool answer(QWebEngineUrlRequestJob* job);
    void answerWaiting();

    QStringList fFolders;
    bool fFilesComing = false;
    std::vector<QPointer<QWebEngineUrlRequestJob>> fWaiting;
    QTimer fRetry;
};

} // namespace quarmel
