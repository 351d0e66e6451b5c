#pragma once

#include "settings/GameLook.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace quarmel {

struct GameAsset;
struct GameText;
struct PicturePageText;

// What the designer edits: the game's look, and the application's icon, a package value.
struct DesignedGame {
    GameLook look;
    QString applicationIcon;
};

// The pages of the game designer. Each builds its own controls, is filled from the game by
// load() and writes it back by save(). Where the user has chosen nothing, a page shows the
// template game's own file. A change the game's screen can show is told as it is made.

// The game icon and ad bar, the static ad, how pair pictures are packed, and the round rules.
class TBasicPage : public QWidget {
    Q_OBJECT
public:
    TBasicPage();
    ~TBasicPage() override;

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;

signals:
    // The ad bar's picture is file now (empty: the template's); only a picture that decodes.
    void pictureChanged(const GameAsset& asset, const QString& file);
    void roundTimeChanged(int seconds);
    // Whether the game shows its ad bar: a static ad with a link.
    void adBarChanged(bool shown);

private:
    struct PictureField;

    void adChanged();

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

// The pictures of one game screen: a row for each, with a thumbnail and the file's name of the
// picture in use, and a button that restores the template's own; the chosen row's path above
// them. Its controls' names end in the page's number.
class TPicturePage : public QWidget {
    Q_OBJECT
public:
    // The welcome, game and result screens, in the order of the designer's tabs.
    static constexpr int Count = 3;

    explicit TPicturePage(int index);

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;

signals:
    // A row's picture is file now (empty: the template's); only a picture that decodes.
    void pictureChanged(const GameAsset& asset, const QString& file);

private:
    void rowSelected();
    void pathEdited();
    // Row's file is path (empty: the template's): its thumbnail and name, or the decoder's
    // reason when it does not decode.
    void setRowFile(int row, const QString& path);
    void showSelectedSize();

    const PicturePageText& fText;
    std::vector<const GameAsset*> fAssets;
    QTableWidget* fList;
    QLineEdit* fPath;
    QLabel* fSize;
};

// The game's own texts in the user's language; an empty one shows the game's English text in
// grey.
class TLanguagePage : public QWidget {
    Q_OBJECT
public:
    TLanguagePage();

    void load(const DesignedGame& game);
    void save(DesignedGame& game) const;

signals:
    void textChanged(const GameText& text, const QString& value);

private:
    void setRowValue(int row, const QString& value);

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
