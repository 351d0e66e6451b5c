#pragma once

#include <QHash>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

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
// the preview window and the designer each show their own game.
class TGameSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit TGameSchemeHandler(QObject* parent = nullptr);

    // The folders looked in for play, first first; each ends in a separator.
    void setFolders(int play, const QStringList& folders) { fFolders.insert(play, folders); }
    // Play's folders are no longer looked in.
    void forget(int play) { fFolders.remove(play); }
    // The file of play's folders that answers path, or an empty string.
    QString fileFor(const QString& path, int play) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QHash<int, QStringList> fFolders;
};

} // namespace quarmel
