#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace quarmel {

class TScreenMockup;

// The game's look, rules, texts and music: the designer edits the program's settings object and
// stores into it only when the user presses OK. Translated from "Language/uFrmInterface.lng"
// each time it is shown, then filled from the settings.
class TfrmInterface : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInterface(QWidget* parent = nullptr);
    ~TfrmInterface() override;

    // The template game's sound folder and picture folder, each ending in a separator.

    // Stores every page into the settings, then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct PictureField;
    struct PicturePage;
    struct MusicField;

    QWidget* createTitleBand();
    QWidget* createBasicPage();
    void createPictureField(PictureField& field, int row, QGridLayout* grid);
    QWidget* createInterfacePage();
    QWidget* createPicturePage(PicturePage& page);
    QWidget* createLanguagePage();
    QWidget* createMusicPage();
    QSpinBox* createNumber(const char* name, int minimum, int maximum);

    void LoadBasicPage();
    void LoadLanguageList();
    void LoadMusicPage();
    void LoadPictureList(PicturePage& page);
    void SaveBasicPage();
    void SaveLanguageList();
    void SaveMusicPage();
    void SavePictureList(const PicturePage& page);

    void pictureRowSelected(PicturePage& page);
    void picturePathChanged(PicturePage& page);
    void picturePathEdited(PicturePage& page);
    void menuRowSelected();
    void menuValueEdited();

    void SelectMusicFile(QLineEdit* field);
    // Plays the row's file once in the background; a background row then offers Stop. An Ogg
    // file, which cannot be previewed, and a file that cannot be read are reported instead.
    // Whatever played before stops, and the two background rows offer Play again.
    void PlayMusic(const MusicField& field);
    void stopClicked(MusicField& field);
    void stopPlayer();
    void resetBackgroundButtons();
    void playerFailed();

    QTabWidget* pgcInterface = nullptr;
    QTabWidget* pgcBitmaps = nullptr;
    std::unique_ptr<PictureField> fGameIcon;
    std::unique_ptr<PictureField> fAdBar;
    QCheckBox* chkStaticAd = nullptr;
    QLabel* lblAdUrl = nullptr;
    QLineEdit* edtAdUrl = nullptr;
    QComboBox* cbbPictures = nullptr;
    QSpinBox* udRoundTime = nullptr;
    QSpinBox* udReduceTime = nullptr;
    QSpinBox* udImageNumber = nullptr;
    QSpinBox* udAddImageNumber = nullptr;
    std::array<std::unique_ptr<PicturePage>, 3> fPages;
    QTableWidget* lvInMenus = nullptr;
    QLineEdit* edtMenuValue = nullptr;
    std::array<std::unique_ptr<MusicField>, 5> fMusic;
    QMediaPlayer* mpMusics = nullptr;
    QString fPlaying;
};

} // namespace quarmel
