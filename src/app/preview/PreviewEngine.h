#pragma once

#include "publish/PictureCache.h"

#include <QObject>

class QWebEnginePage;
class QWebEngineProfile;

namespace quarmel {

class TGameSchemeHandler;

// What the preview keeps between its windows: the web engine's profile the game plays in (kept
// in memory, so that nothing of it is left on the disk), the handler serving the game's files,
// the pair pictures converted so far, and a page made ahead of time. Prepared once the editor
// is idle, it lets Play find the web engine started and a page waiting. Goes after every page
// it gave. The preview folders a killed editor left are removed when it is made.
class TPreviewEngine : public QObject {
    Q_OBJECT
public:
    explicit TPreviewEngine(QObject* parent = nullptr);
    ~TPreviewEngine() override;

    // Starts the web engine and makes the next page ahead, unless done.
    void prepare();
    // Whether the web engine can start in this process: for root it starts only with its
    // sandbox turned off, and otherwise ends the program.
    static bool canStart();
    // The page made ahead (made now when there is none), given to parent; the next one is made
    // once the event loop is idle again.
    QWebEnginePage* takePage(QObject* parent);
    // A number no play of the game had before: the play's own addresses.
    int nextPlay() { return ++fPlays; }

    TGameSchemeHandler& scheme() const { return *fScheme; }
    const TPictureCache& pictures() const { return fPictures; }

private:
    TPictureCache fPictures; // the user's, shared with the publisher
    QWebEngineProfile* fProfile = nullptr;
    TGameSchemeHandler* fScheme;
    QWebEnginePage* fSpare = nullptr;
    int fPlays = 0;
};

} // namespace quarmel
