#pragma once

#include "settings/GameLook.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QImage;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace quarmel {

class TScreenMockup;
struct PicturePageText;

// What the designer edits: the game's look, and the application's icon, a package value.
struct DesignedGame {
    GameLook look;
    QString applicationIcon;
};

// The pages of the game designer. Each builds its own controls, is filled from the game by
// load() and writes it back by save(). Where the user has chosen nothing, a page shows the
// template game's own file.

// The game icon and ad bar, the static ad, how pair pictures are packed, and the round rules.
class TBasicPage : public QWidget {
    Q_OBJECT
public:
    TBasicPage();
    ~TBasicPage() override;

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;

private:
    struct PictureField;

    void addPictureField(PictureField& field, int row, QGridLayout* grid);

    std::unique_ptr<PictureField> fGameIcon;
    std::unique_ptr<PictureField> fAdBar;
    QCheckBox* chkStaticAd;
    QLabel* lblAdUrl;
    QLineEdit* edtAdUrl;
    QComboBox* cbbPictures;
    QSpinBox* udRoundTime;
    QSpinBox* udReduceTime;
    QSpinBox* udImageNumber;
    QSpinBox* udAddImageNumber;
};

// The pictures of one game screen: a list of them, the chosen one's path and preview, and a
// mock-up of the screen. Its controls' names end in the page's number.
class TPicturePage : public QWidget {
    Q_OBJECT
public:
    // The welcome, game and result screens, in the order of the designer's tabs.
    static constexpr int Count = 3;

    explicit TPicturePage(int index);

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;
    // Puts picture into this page's mock-up wherever it shows element.
    void showInMockup(const QString& element, const QImage& picture);

signals:
    // A picture shown for a row of this page, to go into every mock-up that shows element.
    void pictureShown(const QString& element, const QImage& picture);

private:
    void rowSelected();
    void pathChanged();
    void pathEdited();

    const PicturePageText& fText;
    QTableWidget* fList;
    QLineEdit* fName;
    QLineEdit* fPath;
    QLabel* fPreview;
    QLabel* fSize;
    TScreenMockup* fMockup;
};

// The game's own texts in the user's language.
class TLanguagePage : public QWidget {
    Q_OBJECT
public:
    TLanguagePage();

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;

private:
    void rowSelected();
    void valueEdited();

    QTableWidget* lvInMenus;
    QLineEdit* edtMenuValue;
};

// The game's sounds, each with a button to hear it.
class TMusicPage : public QWidget {
    Q_OBJECT
public:
    TMusicPage();
    ~TMusicPage() override;

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;

private:
    struct MusicField;

    void selectFile(QLineEdit* field);
    // Plays the row's file once in the background; a background row then offers Stop. An Ogg
    // file, which cannot be previewed, and a file that cannot be read are reported instead.
    // Whatever played before stops, and the two background rows offer Play again.
    void play(const MusicField& field);
    void stopClicked(MusicField& field);
    void stopPlayer();
    void resetBackgroundButtons();
    void playerFailed();

    std::array<std::unique_ptr<MusicField>, 5> fMusic;
    QMediaPlayer* mpMusics;
    QString fPlaying;
};

} // namespace quarmel
