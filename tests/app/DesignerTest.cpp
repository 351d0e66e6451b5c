/*
 * Drives the interface designer dialog TfrmInterface through its widgets as a user would, by
 * typing into fields, clicking list rows and pressing buttons, and checks what reaches the
 * ProjectDocument's GameLook and package on OK, and that nothing does on cancel. Before each test,
 * the Designer fixture points the user settings at a file in the temporary folder, then builds and
 * shows a dialog over the fixture's document. Tests that need another starting look reset the
 * document and replace the dialog. A scripted prompter takes the place of message boxes and file
 * choosers, so tests preload the files it hands out and read back what would have been asked.
 * Template pictures and sounds are looked up under the program folder.
 */
#include "AttackFiles.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "designer/DesignerScreen.h"
#include "designer/InterfaceDialog.h"
#include "document/ProjectDocument.h"
#include "lang/LangStrings.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quarmel;
using quarmel::test::TPrompterScope;

namespace {

// Builds the path of a sound shipped under the program folder; tests compare stored sound settings
// with it and check that the file exists.
QString templateSound(const char* file) {
    return ProgramFolder() + "Resources/ReraZerorazodoDuRaz/assets/" + file;
}

// A short silent WAV file.
QByteArray silentWav() {
    // With one channel of 16-bit samples at 8000 per second, 800 samples make 0.1 s of sound and a
    // data chunk of 1600 bytes.
    const int samples = 800;
    QByteArray data;
    // Appends v low byte first, as the RIFF format requires: 16 becomes the bytes 10 00 00 00 in
    // hexadecimal.
    const auto put32 = [&data](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xFF));
    };
    // The two-byte counterpart of put32, also low byte first.
    const auto put16 = [&data](quint16 v) {
        data.append(char(v & 0xFF));
        data.append(char(v >> 8));
    };
    data.append("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes ("WAVE", "fmt ", its size,
    // its 16-byte body, "data", its size) plus the 1600 data bytes, so 1636.
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    // The fmt chunk body is 16 bytes long.
    put32(16);
    // Format tag 1 is uncompressed PCM, followed by the channel count of 1.
    put16(1);
    put16(1);
    // The sample rate, then the byte rate: 8000 samples × 1 channel × 2 bytes = 16000 bytes per
    // second.
    put32(8000);
    put32(16000);
    // The block align of 2 bytes per frame, then 16 bits per sample.
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    // Zero is silence for signed 16-bit samples, so the file plays but makes no sound.
    data.append(QByteArray(samples * 2, '\0'));
    return data;
}

} // namespace

// The fixture for every designer test; each test starts with the dialog already shown over an
// empty ProjectDocument.
class Designer : public quarmel::test::TempFolderTest {
protected:
    void SetUp() override {
        // The settings file is replaced before the dialog is built, so anything the dialog saves,
        // and any byte comparison of the settings file, stays inside the temporary folder.
        UserSettings() = TUser(path("UserConfig"));
        // The dialog holds a reference to fDocument, which outlives it because fDialog is declared
        // after fDocument and is reset first in TearDown.
        fDialog = std::make_unique<TfrmInterface>(fDocument, nullptr);
        fDialog->show();
    }
    // The dialog is destroyed here, before the base fixture's own teardown runs.
    void TearDown() override { fDialog.reset(); }

    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
    // that returns a value; the failure message names the widget that was looked for.
    template <typename T> T* child(const QString& name) const {
        T* found = fDialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& label) const { return child<QLabel>(label)->text(); }
    // Selects a list row as the user does, with a click on its first cell.
    void selectRow(const QString& list, int row) {
        auto* table = child<QTableWidget>(list);
        // Scrolling first brings the item into view, so visualItemRect gives a rectangle inside
        // the viewport that the click can hit.
        table->scrollToItem(table->item(row, 0));
        const QRect cell = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        // An ASSERT in this void helper ends only the helper; the calling test goes on, but the
        // failure is still recorded.
        ASSERT_EQ(table->currentRow(), row);
    }
    // Replaces a field's text by typing, as the user does.
    void type(const QString& field, const QString& value) {
        // Typing keys, rather than calling setText, makes the dialog react as it would to the
        // user.
        auto* edit = child<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        // Select-all followed by Backspace empties the field whatever it held, so the typed value
        // replaces the old text instead of adding to it.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, value);
    }
    // Writes a solid-colour PNG of the given size into the temporary folder and returns its path;
    // its width and height are what the size labels are later checked against.
    QString picture(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 90));
        const QString file = path(name);
        image.save(file, "PNG");
        return file;
    }
    // Reads the look from the document, so checks see only what OK stored there, not what the
    // pages show.
    const GameLook& look() const { return fDocument.look(); }
    void pressOK() { child<QPushButton>("btnOK")->click(); }

    // Declared first, so the prompter scope is set up before the document and dialog are built and
    // ends after they are gone.
    TPrompterScope fPrompter;
    ProjectDocument fDocument;
    std::unique_ptr<TfrmInterface> fDialog;
};

// Pictures the user did not choose stay the template's, which the game then shows: they are
// stored empty, whatever the template's folder; sounds are stored as shown.
TEST_F(Designer, OkWithoutChangesKeepsTheTemplatesPictures) {
    // OK is pressed without any edit.
    pressOK();
    EXPECT_EQ(fDialog->result(), QDialog::Accepted);
    EXPECT_EQ(fDocument.package().applicationIcon, "");
    // Each entry pairs a member pointer into GameLook with its expected value: pictures stay
    // empty, and sounds hold the template's files.
    const std::pair<QString GameLook::*, QString> expected[] = {
        {&GameLook::adBarPicture, ""},
        {&GameLook::welcomeBackground, ""},
        {&GameLook::selectedDifficultLevel, ""},
        {&GameLook::gameBackground, ""},
        {&GameLook::nextButton, ""},
        {&GameLook::startMusic, templateSound("bg.ogg")},
        {&GameLook::gameMusic, templateSound("back2new.ogg")},
        {&GameLook::loseSound, templateSound("lose.ogg")},
        {&GameLook::usedTimeText, ""},
        {&GameLook::failedText, ""},
        {&GameLook::staticAdLink, ""},
    };
    for (const auto& [setting, value] : expected) {
        EXPECT_EQ(look().*setting, value);
        // Every non-empty expected value must be an existing file, so the template sounds really
        // are present under the program folder.
        EXPECT_TRUE(value.isEmpty() || QFile::exists(value)) << value.toStdString();
    }
    // The whole look must equal a default GameLook with only its five sound fields filled in,
    // which shows that OK changed no other field.
    EXPECT_EQ(look(), [] {
        GameLook defaults;
        defaults.startMusic = templateSound("bg.ogg");
        defaults.gameMusic = templateSound("back2new.ogg");
        defaults.alarmSound = templateSound("alarm.ogg");
        defaults.winSound = templateSound("win.ogg");
        defaults.loseSound = templateSound("lose.ogg");
        return defaults;
    }());
}

TEST_F(Designer, OkStoresEveryPageEdited) {
    const QString icon = picture("icon.png", {48, 48});
    const QString exitButton = picture("exit.png", {30, 30});
    // The icon is typed into its field rather than chosen through the prompter; OK stores the
    // typed path as the package's application icon.
    type("edtGameIcon", icon);
    child<QCheckBox>("chkStaticAd")->click();
    // The link field is only enabled once the check box has been clicked, so the click has to come
    // first.
    type("edtAdUrl", "https://example.org/");
    type("edtReduceTime", "25");
    child<QComboBox>("cbbPictures")->setCurrentText("Compact (JPEG)");
    // Row 3 of lvInMenus is the row that the checks below tie to okText.
    selectRow("lvInMenus", 3);
    type("edtMenuValue", "D'accord");
    type("edtLose", path("lose.wav"));
    // Row 1 of lvResult is the row that edtImagePath3 edits, and it ends up as exitButton.
    selectRow("lvResult", 1);
    type("edtImagePath3", exitButton);
    pressOK();

    EXPECT_EQ(fDocument.package().applicationIcon, icon);
    EXPECT_TRUE(look().showStaticAd);
    EXPECT_EQ(look().staticAdLink, "https://example.org/");
    EXPECT_EQ(look().secondsLessPerRound, 25);
    EXPECT_TRUE(look().compactPictures);
    EXPECT_EQ(look().okText, "D'accord");
    EXPECT_EQ(look().loseSound, path("lose.wav"));
    EXPECT_EQ(look().exitButton, exitButton);
    // The result background row was never selected, so it keeps the empty value that stands for
    // the template's picture.
    EXPECT_EQ(look().resultBackground, "");
}

TEST_F(Designer, CancelStoresNothing) {
    // Three ways of closing the dialog, each of which must reject it: the Cancel button, the
    // Escape key, and close().
    const std::function<void(TfrmInterface&)> closers[] = {
        [this](TfrmInterface&) { child<QPushButton>("btnCancel")->click(); },
        [](TfrmInterface& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](TfrmInterface& dialog) { dialog.close(); },
    };
    // Saving once first gives a byte baseline, so any change the dialog made to the settings in
    // memory would show up in the file.
    UserSettings().SaveConfigs();
    const QByteArray before = quarmel::test::readFile(UserSettings().fileName());
    const GameLook lookBefore = look();
    for (const auto& close : closers) {
        // A fresh dialog for each closer, since the previous one was closed; the edits below touch
        // several pages and lists.
        fDialog = std::make_unique<TfrmInterface>(fDocument, nullptr);
        fDialog->show();
        type("edtGameIcon", picture("icon.png", {48, 48}));
        child<QCheckBox>("chkStaticAd")->click();
        type("edtRoundTime", "300");
        selectRow("lvInMenus", 0);
        type("edtMenuValue", "Temps");
        type("edtAlarm", path("alarm.wav"));
        selectRow("lvGame", 0);
        type("edtImagePath2", picture("back.png", {40, 60}));
        close(*fDialog);
        // Whichever path closed it, the dialog must be hidden and report Rejected.
        EXPECT_TRUE(fDialog->isHidden());
        EXPECT_EQ(fDialog->result(), QDialog::Rejected);
        UserSettings().SaveConfigs();
        // Saving again must write exactly the same bytes as the baseline.
        EXPECT_EQ(quarmel::test::readFile(UserSettings().fileName()), before);
        EXPECT_EQ(look(), lookBefore);
        // No command may reach the project's undo stack.
        EXPECT_EQ(fDocument.undoStack().count(), 0);
    }
}

TEST_F(Designer, NumbersStayWithinTheirRanges) {
    // stored is a value outside the range, shown is where the spin box clamps it, and typedResult
    // is what typing typed leaves in the box.
    struct Case {
        std::int32_t GameLook::*setting;
        const char* name;
        std::int32_t stored, shown, typed, typedResult;
    };
    // For example, a RoundTime of 5 shows 10, and typing 5000 keeps only "500" because the next
    // digit would pass the limit; a ReduceTime of 101 keeps "10".
    const Case cases[] = {
        {&GameLook::roundSeconds, "RoundTime", 5, 10, 5000, 500},
        {&GameLook::roundSeconds, "RoundTime", 2000, 1000, 10, 10},
        {&GameLook::secondsLessPerRound, "ReduceTime", -3, 0, 101, 10},
        {&GameLook::firstRoundPairs, "ImageNumber", 150, 100, 0, 0},
        {&GameLook::pairsAddedPerRound, "AddImageNumber", -1, 0, 100, 100},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GameLook stored = look();
        stored.*test.setting = test.stored;
        // Resets the document with a look that holds the out-of-range value, so that the new
        // dialog loads it.
        fDocument.reset({}, stored, {}, {});
        fDialog = std::make_unique<TfrmInterface>(fDocument, nullptr);
        fDialog->show();
        // Spin boxes are named "ud" followed by the setting's name, and their text fields "edt"
        // followed by the same name.
        auto* number = child<QSpinBox>(QStringLiteral("ud") + test.name);
        EXPECT_EQ(number->value(), test.shown);
        pressOK();
        // OK stores the clamped value, not the one the document held.
        EXPECT_EQ(look().*test.setting, test.shown);

        // Typing beyond the range keeps the digits that fit; the arrows stop at the limits.
        fDialog->show();
        type(QStringLiteral("edt") + test.name, QString::number(test.typed));
        EXPECT_EQ(number->value(), test.typedResult);
        // Setting the value to the limit, then pressing the arrow key, must leave it at the limit,
        // both at the top and at the bottom.
        number->setValue(number->maximum());
        QTest::keyClick(number, Qt::Key_Up);
        EXPECT_EQ(number->value(), number->maximum());
        number->setValue(number->minimum());
        QTest::keyClick(number, Qt::Key_Down);
        EXPECT_EQ(number->value(), number->minimum());
    }
}

// The game shows its English text for an empty value: an empty row shows that text in grey,
// and typing it stores nothing.
TEST_F(Designer, EnglishGameTextsAreStoredEmpty) {
    // row is the lvInMenus row, typed is the text entered, and stored is what GameLook keeps,
    // where empty means the English text.
    struct Case {
        int row;
        const char* typed;
        QString GameLook::*setting;
        const char* stored;
    };
    // For example, "Exit" on row 1 matches the row's English text exactly and is stored empty,
    // while "exit" differs in case and is stored as typed.
    const Case cases[] = {
        {1, "Exit", &GameLook::exitText, ""},
        {1, "Sortir", &GameLook::exitText, "Sortir"},
        {1, "exit", &GameLook::exitText, "exit"},
        {0, "Used time: $ seconds.", &GameLook::usedTimeText, ""},
        {7, "$ restants", &GameLook::differencesLeftText, "$ restants"},
        {8, "All pairs played!", &GameLook::allPlayedText, ""},
        {9, "Score : $", &GameLook::scoreText, "Score : $"},
        {10, "Continuer : manche $", &GameLook::continueRoundText, "Continuer : manche $"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // A new dialog for each case, so earlier rows hold nothing typed.
        fDialog = std::make_unique<TfrmInterface>(fDocument, nullptr);
        fDialog->show();
        selectRow("lvInMenus", test.row);
        type("edtMenuValue", test.typed);
        // Another row, then back: the field shows the value, the English text as its
        // placeholder.
        selectRow("lvInMenus", test.row == 0 ? 1 : 0);
        selectRow("lvInMenus", test.row);
        const auto* list = child<QTableWidget>("lvInMenus");
        // Column 0 of the list holds the English text that the game falls back on.
        const QString english = list->item(test.row, 0)->text();
        EXPECT_EQ(child<QLineEdit>("edtMenuValue")->text(), test.stored);
        EXPECT_EQ(child<QLineEdit>("edtMenuValue")->placeholderText(), english);
        const QTableWidgetItem* value = list->item(test.row, 1);
        // Column 1 shows the stored value, or the English text when the stored value is empty.
        EXPECT_EQ(value->text(), *test.stored ? test.stored : english);
        // Grey here means the palette's placeholder colour, which must be used exactly when the
        // stored value is empty.
        EXPECT_EQ(value->foreground().color() == list->palette().color(QPalette::PlaceholderText),
                  !*test.stored);
        pressOK();
        // The same rule must hold for what OK writes into the look.
        EXPECT_EQ(look().*test.setting, test.stored);
    }
}

TEST_F(Designer, OggSoundsAreNotPlayed) {
    // THEME.OGG and a.ogg.wav are never written, yet both bring the Ogg warning, so the check
    // needs no file and also catches an upper-case ending and ".ogg" before ".wav".
    const QString files[] = {templateSound("bg.ogg"), path("THEME.OGG"), path("a.ogg.wav")};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The messages are cleared for each case, so asked() holds only this case's message.
        fPrompter->messages.clear();
        type("edtStartBg", file);
        child<QToolButton>("btnPlayStartBg")->click();
        // The prompter must have been asked exactly one thing, the Ogg warning, and it must show
        // with the warning icon.
        ASSERT_EQ(fPrompter->asked(), QStringList{LangText(Text::OggNotPlayable)});
        EXPECT_EQ(fPrompter->messages.front().icon, QMessageBox::Warning);
        // Nothing started playing, so Play stays enabled and Stop stays disabled.
        EXPECT_TRUE(child<QToolButton>("btnPlayStartBg")->isEnabled());
        EXPECT_FALSE(child<QToolButton>("btnStopStartBg")->isEnabled());
    }
}

TEST_F(Designer, AMissingSoundIsReported) {
    type("edtWin", path("missing.wav"));
    child<QToolButton>("btnPlayWin")->click();
    // The report carries the path and the system's text for a file that does not exist.
    EXPECT_EQ(fPrompter->asked(),
              QStringList{LangText(Text::SoundCannotBePlayed, path("missing.wav"),
                                   "No such file or directory")});
}

TEST_F(Designer, PlayAndStopButtonsFollowThePlayer) {
    const QString wav = path("tune.wav");
    // A real playable file, so the player actually starts.
    quarmel::test::writeFile(wav, silentWav());
    // The same file goes into two background rows and one sound row.
    for (const char* field : {"edtStartBg", "edtGameBg", "edtAlarm"})
        type(field, wav);
    const auto enabled = [this](const char* button) {
        return child<QToolButton>(button)->isEnabled();
    };
    // While a row plays, its Play button is disabled and its Stop button enabled.
    child<QToolButton>("btnPlayStartBg")->click();
    EXPECT_FALSE(enabled("btnPlayStartBg"));
    EXPECT_TRUE(enabled("btnStopStartBg"));
    // Another background stops the first, which offers Play again.
    child<QToolButton>("btnPlayGameBg")->click();
    EXPECT_TRUE(enabled("btnPlayStartBg"));
    EXPECT_FALSE(enabled("btnStopStartBg"));
    EXPECT_FALSE(enabled("btnPlayGameBg"));
    // A sound resets both background rows.
    child<QToolButton>("btnPlayAlarm")->click();
    for (const char* play : {"btnPlayStartBg", "btnPlayGameBg"})
        EXPECT_TRUE(enabled(play));
    for (const char* stop : {"btnStopStartBg", "btnStopGameBg"})
        EXPECT_FALSE(enabled(stop));
    // After Stop, the row offers Play again.
    child<QToolButton>("btnPlayStartBg")->click();
    child<QToolButton>("btnStopStartBg")->click();
    EXPECT_TRUE(enabled("btnPlayStartBg"));
    EXPECT_FALSE(enabled("btnStopStartBg"));
}

// A picture row shows the file in use: its thumbnail and name ("Default" for the template's),
// the whole path in its tooltip; its Default button brings back the template's picture.
TEST_F(Designer, PictureRowsShowTheFileInUse) {
    // number is the page's suffix shared by edtImagePathN and lblImageSizeN, and button opens the
    // chooser for the selected row.
    struct Case {
        const char* list;
        int row;
        const char* button;
        int number;
        QString GameLook::*setting;
    };
    // The second case is later brought back to the default, so selectedEasyLevel ends up empty.
    const Case cases[] = {
        {"lvWelcome", 1, "btnSelWelcomePath", 1, &GameLook::welcomeTitle},
        {"lvWelcome", 3, "btnSelWelcomePath", 1, &GameLook::selectedEasyLevel},
        {"lvGame", 0, "btnSelGamePath", 2, &GameLook::gameBackground},
        {"lvResult", 2, "btnSelResultPath", 3, &GameLook::replayButton},
    };
    // At the start every row of the three lists shows the default name, a tooltip that is an
    // existing template file, and a thumbnail.
    for (const char* list : {"lvWelcome", "lvGame", "lvResult"}) {
        const auto* table = child<QTableWidget>(list);
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "File");
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* file = table->item(row, 1);
            EXPECT_EQ(file->text(), LangText(Text::DesignerDefaultPicture));
            EXPECT_TRUE(QFile::exists(file->toolTip())) << file->toolTip().toStdString();
            EXPECT_FALSE(file->icon().isNull());
        }
    }
    // side is raised before each case, so the four files are p21.png to p24.png, sized from 42×21
    // to 48×24.
    int side = 20;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.list);
        ++side;
        const QString file = picture(QStringLiteral("p%1.png").arg(side), {side * 2, side});
        selectRow(test.list, test.row);
        // The prompter hands this file to the chooser that the button opens.
        fPrompter->files = {file};
        child<QToolButton>(test.button)->click();
        const QString number = QString::number(test.number);
        EXPECT_EQ(child<QLineEdit>("edtImagePath" + number)->text(), file);
        EXPECT_EQ(text("lblImageSize" + number), LangText(Text::PictureSize, side * 2, side));
        const QTableWidgetItem* row = child<QTableWidget>(test.list)->item(test.row, 1);
        EXPECT_EQ(row->text(), QStringLiteral("p%1.png").arg(side));
        EXPECT_EQ(row->toolTip(), file);
    }
    // The Default button of the second case's row.
    child<QPushButton>("btnDefault1_3")->click();
    EXPECT_EQ(child<QTableWidget>("lvWelcome")->item(3, 1)->text(),
              LangText(Text::DesignerDefaultPicture));

    fPrompter->files = {picture("icon.png", {64, 64})};
    child<QToolButton>("btnGameIcon")->click();
    EXPECT_EQ(text("lblGameIconSize"), LangText(Text::PictureSize, 64, 64));
    child<QPushButton>("btnDefaultGameIcon")->click();
    EXPECT_EQ(child<QLineEdit>("edtGameIcon")->text(), "");
    // The icon's expected size is read from the template's own icon file, so the check follows
    // whatever file is shipped.
    const QSize iconSize =
        QImage(ProgramFolder() + "Resources/ReraZerorazodoDuRaz/res/drawable/icon.png").size();
    EXPECT_EQ(text("lblGameIconSize"),
              LangText(Text::PictureSize, iconSize.width(), iconSize.height()));
    pressOK();
    // The stored paths follow the case order: p21 and p23 and p24 are kept, p22 was undone by its
    // Default button, and the icon was undone too.
    EXPECT_EQ(look().welcomeTitle, path("p21.png"));
    EXPECT_EQ(look().selectedEasyLevel, "");
    EXPECT_EQ(look().gameBackground, path("p23.png"));
    EXPECT_EQ(look().replayButton, path("p24.png"));
    EXPECT_EQ(fDocument.package().applicationIcon, "");
}

// A file that shows no picture marks its row with the publisher's decoder's reason; it is kept,
// and publishing refuses it.
TEST_F(Designer, PathsThatShowNoPicture) {
    // A file with a picture's ending whose content is plain text.
    quarmel::test::writeFile(path("notes.png"), "not a picture at all");
    // A tiny GIF whose header claims a huge size.
    quarmel::test::writeFile(path("bomb.gif"), quarmel::test::TinyGifClaimingHugeSize());
    selectRow("lvWelcome", 2);
    // The row first shows a good picture, so each case below must visibly replace that name.
    type("edtImagePath1", picture("good.png", {50, 40}));
    // The same item is read after each path is typed, so the row is updated in place and not
    // replaced.
    const QTableWidgetItem* row = child<QTableWidget>("lvWelcome")->item(2, 1);
    ASSERT_EQ(row->text(), "good.png");
    const std::pair<QString, QString> cases[] = {
        {path("missing.png"), "missing.png"},
        {path("notes.png"), "notes.png"},
        {path("bomb.gif"), "bomb.gif"},
    };
    // The three cases are a missing file, a text file and an oversized GIF.
    for (const auto& [file, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        type("edtImagePath1", file);
        EXPECT_EQ(text("lblImageSize1"), LangText(Text::NotAPicture));
        // The row shows the name, ": ", then a reason that is not empty.
        EXPECT_TRUE(row->text().startsWith(name + ": ")) << row->text().toStdString();
        EXPECT_GT(row->text().size(), name.size() + 2);
        // The tooltip shows the full path, then the reason on the next line.
        EXPECT_TRUE(row->toolTip().startsWith(file + '\n'));
    }
    // The last case was bomb.gif, so the row must end with its reason, the CannotOpenFile text for
    // a picture too large.
    EXPECT_TRUE(row->text().endsWith(
        LangText(Text::CannotOpenFile, path("bomb.gif"), quarmel::test::TooSmallForHugePicture)));
    // None of this brings up a message box.
    EXPECT_TRUE(fPrompter->asked().isEmpty());
    pressOK();
    // The path of row 2 of lvWelcome, the last one typed, is stored in easyLevel even though it
    // shows no picture.
    EXPECT_EQ(look().easyLevel, path("bomb.gif"));
}

TEST_F(Designer, APathTypedWithNoRowSelectedChangesNoRow) {
    // No row of lvGame is selected, so the typed path belongs to no setting.
    type("edtImagePath2", picture("free.png", {33, 22}));
    const auto* list = child<QTableWidget>("lvGame");
    for (int row = 0; row < list->rowCount(); ++row)
        EXPECT_EQ(list->item(row, 1)->text(), LangText(Text::DesignerDefaultPicture));
    pressOK();
    // OK stores nothing for the game background.
    EXPECT_EQ(look().gameBackground, "");
}

// Without a web engine the designer works, and its screen pane says why it shows nothing.
TEST_F(Designer, WithoutAWebEngineThePaneSaysWhy) {
    // The pane explains itself with the DesignerAsRoot text.
    EXPECT_EQ(text("lblNoScreen"), LangText(Text::DesignerAsRoot));
    // The screen has no view.
    EXPECT_EQ(fDialog->screen().view(), nullptr);
}

TEST_F(Designer, StaticAdCheckBoxEnablesTheLink) {
    auto* check = child<QCheckBox>("chkStaticAd");
    EXPECT_FALSE(child<QLineEdit>("edtAdUrl")->isEnabled());
    check->click();
    EXPECT_TRUE(child<QLineEdit>("edtAdUrl")->isEnabled());
    EXPECT_TRUE(child<QLabel>("lblAdUrl")->isEnabled());
    type("edtAdUrl", "https://example.org/");
    // Unchecking disables the link field again, but keeps its text.
    check->click();
    EXPECT_FALSE(child<QLineEdit>("edtAdUrl")->isEnabled());
    pressOK();
    EXPECT_FALSE(look().showStaticAd);
    // The link is stored even though the ad is off.
    EXPECT_EQ(look().staticAdLink, "https://example.org/");
}

TEST_F(Designer, TextsComeFromTheFormsLanguageFile) {
    // Key=value lines ending in CRLF, with each key naming a widget and the property to set.
    const QString lines = "frmInterface.Caption=Interface du jeu\r\n"
                          "tsMusic.Caption=Musique\r\n"
                          "tsResult.Caption=R\u00e9sultat\r\n"
                          "lblRoundTime.Caption=Dur\u00e9e de la premi\u00e8re manche :\r\n";
    ASSERT_TRUE(QDir().mkpath(path("program/Language")));
    // FF FE is the byte order mark of little-endian UTF-16.
    QByteArray bytes("\xFF\xFE");
    // The QString's UTF-16 code units are appended as raw bytes, two bytes for each unit.
    bytes.append(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    quarmel::test::writeFile(path("program/Language/uFrmInterface.lng"), bytes);
    // For as long as the scope lives, the program folder is the temporary one, so the dialog built
    // below reads this language file.
    const quarmel::test::ProgramFolderScope programFolder(path("program/"));
    // A document and dialog of its own, because the fixture's dialog was built before the language
    // file existed.
    ProjectDocument document;
    TfrmInterface dialog(document, nullptr);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), "Interface du jeu");
    EXPECT_EQ(dialog.findChild<QTabWidget*>("pgcInterface")->tabText(3), "Musique");
    EXPECT_EQ(dialog.findChild<QTabWidget*>("pgcBitmaps")->tabText(2), "R\u00e9sultat");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblRoundTime")->text(),
              "Dur\u00e9e de la premi\u00e8re manche :");
}

TEST_F(Designer, ABackgroundRowOffersPlayAgainWhenItsPreviewEndsOrFails) {
    struct Case {
        const char* file;
        QByteArray content;
        bool reported;
    };
    // A playable silent file, and one that starts like RIFF but cannot be played; only the broken
    // one is reported.
    const Case cases[] = {
        {"tune.wav", silentWav(), false},
        {"broken.wav", "RIFF and nothing a player could use", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        fPrompter->messages.clear();
        quarmel::test::writeFile(path(test.file), test.content);
        type("edtGameBg", path(test.file));
        auto* play = child<QToolButton>("btnPlayGameBg");
        play->click();
        EXPECT_FALSE(play->isEnabled());
        // Waits up to 10 s for Play to come back, which happens when the 0.1 s preview ends or
        // when playback fails.
        EXPECT_TRUE(QTest::qWaitFor([play] { return play->isEnabled(); }, 10000));
        EXPECT_FALSE(child<QToolButton>("btnStopGameBg")->isEnabled());
        // The broken file brings one message that names its path; the good file brings none.
        ASSERT_EQ(fPrompter->asked().size(), test.reported ? 1 : 0);
        if (test.reported) {
            EXPECT_TRUE(fPrompter->asked().first().contains(path(test.file)));
        }
    }
}

// The default look: saved from what the designer shows, for new projects; used, it replaces
// what the pages show, and OK makes it the project's.
// The default look: saved from what the designer shows, for new projects; used, it replaces
// what the pages show, and OK makes it the project's.
TEST_F(Designer, SavesAndUsesTheDefaultLook) {
    // Edits on two pages, which must both reach the saved default look.
    type("edtRoundTime", "42");
    selectRow("lvInMenus", 3);
    type("edtMenuValue", QString("D'accord ]]>"));
    // Saving writes the default look into the user settings file, not into the project.
    child<QPushButton>("btnSaveDefaultLook")->click();
    // A fresh TUser loaded from the same file shows what was really written.
    TUser saved(path("UserConfig"));
    saved.LoadConfigs();
    EXPECT_EQ(saved.defaultLook.roundSeconds, 42);
    EXPECT_EQ(saved.defaultLook.okText, QString("D'accord ]]>"));
    // The settings file must not be readable by other users.
    EXPECT_FALSE(QFileInfo(UserSettings().fileName()).permission(QFileDevice::ReadOther));
    EXPECT_EQ(fDocument.undoStack().count(), 0); // the project is unchanged so far

    // The dialog is rejected and the document reset to a plain GameLook, so the next dialog starts
    // from the defaults.
    fDialog->reject();
    fDocument.reset({}, GameLook(), {}, {});
    fDialog = std::make_unique<TfrmInterface>(fDocument, nullptr);
    fDialog->show();
    // The plain look's round time is 100, so the 42 below can only come from the saved default.
    EXPECT_EQ(child<QSpinBox>("udRoundTime")->value(), 100);
    child<QPushButton>("btnUseDefaultLook")->click();
    EXPECT_EQ(child<QSpinBox>("udRoundTime")->value(), 42);
    pressOK();
    EXPECT_EQ(look().roundSeconds, 42);
    EXPECT_EQ(look().okText, QString("D'accord ]]>"));
    // OK with the default look applied is a single step in the undo stack, under this text.
    EXPECT_EQ(fDocument.undoStack().undoText(), "Change the game's look");
}
