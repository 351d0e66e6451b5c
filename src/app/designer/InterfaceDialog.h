#pragma once

#include "designer/DesignerPages.h"

#include <QDialog>
#include <array>

class QTabWidget;

namespace quarmel {

// The game's look, rules, texts and music: the designer edits the program's settings object and
// stores into it only when the user presses OK. Translated from "Language/uFrmInterface.lng"
// each time it is shown, then filled from the settings.
class TfrmInterface : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInterface(QWidget* parent = nullptr);

    // Stores every page into the settings, then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createTitleBand();
    QWidget* createInterfacePage();

    QTabWidget* pgcInterface = nullptr;
    QTabWidget* pgcBitmaps = nullptr;
    TBasicPage* fBasic = nullptr;
    std::array<TPicturePage*, TPicturePage::Count> fPictures{};
    TLanguagePage* fLanguage = nullptr;
    TMusicPage* fMusic = nullptr;
};

} // namespace quarmel
