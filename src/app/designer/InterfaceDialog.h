#pragma once

#include "designer/DesignerPages.h"

#include <QDialog>
#include <array>

class QTabWidget;

namespace quarmel {

class TDesignerScreen;
class TPreviewEngine;

// The game's look, rules, texts and music: the designer edits the program's settings object and
// stores into it only when the user presses OK. Beside the pages, the game's screen shows the
// look as edited. Translated from "Language/uFrmInterface.lng" each time it is shown, then
// filled from the settings.
class TfrmInterface : public QDialog {
    Q_OBJECT
public:
    // engine shows the game's screen; null when the web engine cannot start here.
    explicit TfrmInterface(TPreviewEngine* engine, QWidget* parent = nullptr);

    TDesignerScreen& screen() const { return *fScreen; }

    // Stores every page into the settings, then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createTitleBand();
    QWidget* createInterfacePage();
    void connectScreen();
    // The screen that shows what the current page changes.
    void followPage();

    QTabWidget* pgcInterface = nullptr;
    QTabWidget* pgcBitmaps = nullptr;
    TBasicPage* fBasic = nullptr;
    std::array<TPicturePage*, TPicturePage::Count> fPictures{};
    TLanguagePage* fLanguage = nullptr;
    TMusicPage* fMusic = nullptr;
    TDesignerScreen* fScreen = nullptr;
};

} // namespace quarmel
