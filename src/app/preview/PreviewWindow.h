#pragma once

#include "document/ProjectSnapshot.h"

#include <QFutureWatcher>
#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWebEngineView;

namespace quarmel {

class THostBridge;
class TPreviewContent;
class TPreviewEngine;

// The game played in a window of the editor, as the phone plays it, from the project as it is
// in the editor, unsaved changes included. Stays open while editing; Reload picks up the
// changes. The screen shape is chosen above the game, which shows at its size or scaled to fit.
// The window keeps its place, size and shape from one time to the next.
class TPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // project gives a snapshot of the project (its pairs in list order, its look and package
    // values) whenever the game is written anew; engine gives the page and keeps what
    // outlives the window.
    TPreviewWindow(std::function<ProjectSnapshot()> project, TPreviewEngine& engine,
                   QWidget* parent = nullptr);
    ~TPreviewWindow() override;

    // Plays the project anew: from the welcome screen, or, given a row of the pair list, at
    // once from that pair on. The game's files are written on a worker, the editor going on
    // meanwhile; when they cannot be written the user is told and the game shown before stays.
    // A play asked for while the files of another are written follows it.
    void play(int startRow = -1);
    // Plays the project again as it is now, from where the last play started.
    void reload();
    // Whether the game's files are being written (those the game needs to start).
    bool writing() const { return fWriting.isRunning(); }
    // Whether pair pictures past the first pair are still being written: the game waits for
    // each that it asks for first.
    bool writingRest() const { return fWritingRest.isRunning(); }

    // The screen shapes offered: their size in the page's pixels.
    static QList<QSize> shapes();
    void setShape(int shape);
    // The page's scale on screen: 1 at its size, less when scaled to fit.
    double scale() const;

    // The row of the pair the game shows, -1 when it shows none.
    int shownRow() const { return fShownRow; }
    QWebEngineView* view() const { return fView; }
    THostBridge& host() const { return *fBridge; }

signals:
    // The page shows its first screen (the welcome screen, or the game about to show the pair
    // it starts at).
    void pageReady();
    // The game shows the pair of this row of the pair list, with these differences; row -1
    // when it shows no pair.
    void pairShown(int row, const QList<QRect>& differences);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A play asked for: its pairs and look copied, so that the editor may change its own
    // while the files are written.
    struct Request {
        int startRow = -1;
        std::vector<TDifferenceInfo> pairs;
        GameLook look;
        ProjectSettings package;
        std::vector<QString> captions; // of all pairs, in list order
    };
    // The files of a request written, or why they could not be.
    struct Written {
        std::shared_ptr<TPreviewContent> content;
        std::exception_ptr error;
    };

    void startWriting(Request request);
    void written();
    void startWritingRest();
    void stopWritingRest();
    void restWritten();
    QWidget* createBar();
    // The preview's script for the next load of the page.
    void installScripts(bool fresh);
    // The chosen shape placed on the stage.
    void fitShape();
    void restoreLook();
    void saveLook() const;
    QSize sizeForShape() const;
    void fitWindowToShape();
    void placeBesidePairList();
    void showPair(int pair, const QList<QRect>& differences);
    void setOutlines(bool on);

    std::function<ProjectSnapshot()> fProject;
    TPreviewEngine& fEngine;
    std::shared_ptr<TPreviewContent> fContent;
    THostBridge* fBridge;
    QWebEngineView* fView;
    QWidget* fStage = nullptr;
    QComboBox* cbShape = nullptr;
    QPushButton* btnReload = nullptr;
    QCheckBox* chkOutlines = nullptr;
    QCheckBox* chkSound = nullptr;
    QLabel* lblPair = nullptr;
    int fPlay = 0; // the number of the last play
    int fStartRow = -1;
    int fShownRow = -1;
    std::vector<QString> fCaptions; // of the pairs played, in list order
    QFutureWatcher<Written> fWriting;
    QFutureWatcher<std::exception_ptr> fWritingRest; // the pictures past the first pair
    QLabel* lblLoading = nullptr;
    int fWritingStartRow = -1;             // of the request being written
    std::vector<QString> fWritingCaptions; // of the request being written
    std::optional<Request> fNext;          // asked for while another was written
};

} // namespace quarmel
