#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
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
// below the folder of a play, is answered with the file of that name from the first of the play's
// folders that holds it, anything else is refused. Each play has folders of its own, so that
// the preview window and the designer each show their own game. While files are still coming
// for a play, a request for one not there yet waits for it.
class TGameSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit TGameSchemeHandler(QObject* parent = nullptr);

    // The folders looked in for play, first first; each ends in a separator.
    void setFolders(int play, const QStringList& folders) { fFolders.insert(play, folders); }
    // Play's folders are no longer looked in; its waiting requests fail.
    void forget(int play);
    // The file of play's folders that answers path, or an empty string.
    QString fileFor(const QString& path, int play) const;
    // Whether files are still being written into play's folders: its requests wait for them
    // until this goes off.
    void setFilesComing(int play, bool coming);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    // Answers the job; false when its file is not there (yet).
    bool answer(QWebEngineUrlRequestJob* job);
    void answerWaiting();

    QHash<int, QStringList> fFolders;
    QSet<int> fComing;
    std::vector<QPointer<QWebEngineUrlRequestJob>> fWaiting;
    QTimer fRetry;
};

} // namespace quarmel
