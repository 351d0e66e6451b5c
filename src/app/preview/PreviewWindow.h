#pragma once

#include "model/DifferenceInfo.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWebEngineView;

namespace quarmel {

class THostBridge;
class TPreviewContent;
class TPreviewEngine;
class TUser;

// The game played in a window of the editor, as the phone plays it, from the project as it is
// in the editor, unsaved changes included. Stays open while editing; Reload picks up the
// changes. The screen shape is chosen above the game, which shows at its size or scaled to fit.
class TPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // pairs gives the editor's pairs in list order whenever the game is written anew; user is
    // the game's look; engine gives the page and keeps what outlives the window.
    TPreviewWindow(std::function<TDifferenceInfoPool()> pairs, const TUser& user,
                   TPreviewEngine& engine, QWidget* parent = nullptr);
    ~TPreviewWindow() override;

    // Plays the project anew: from the welcome screen, or, given a row of the pair list, at
    // once from that pair on. Returns false when the game could not be written (the user was
    // told; the game shown before stays).
    bool play(int startRow = -1);
    // Plays the project again as it is now, from where the last play started.
    bool reload();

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
    QWidget* createBar();
    void installScripts(bool fresh);
    void fitShape();
    void showPair(int pair, const QList<QRect>& differences);
    void setOutlines(bool on);

    std::function<TDifferenceInfoPool()> fPairs;
    const TUser& fUser;
    TPreviewEngine& fEngine;
    std::unique_ptr<TPreviewContent> fContent;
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
};

} // namespace quarmel
