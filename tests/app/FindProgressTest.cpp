// Finding differences runs on a worker: the window goes on meanwhile, a search of all pairs
// shows its progress and can be stopped, and no proposals reach a pair that changed.
#include "DetectFixtures.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "editor/PictureView.h"
#include "editor/Proposals.h"
#include "settings/User.h"

#include <QAction>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace quarmel;

namespace {

const std::vector<Rect> Places = {{30, 20, 70, 50}, {200, 30, 240, 60}, {100, 150, 150, 190}};

} // namespace

class FindProgress : public test::TempFolderTest {
protected:
    void SetUp() override {
        UserSettings() = TUser(path("UserConfig"));
        fWindow.resize(1000, 700);
        fWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fWindow));
    }

    // A pair whose right picture has Places painted on it.
    TDifferenceInfo generatedPair(const QString& name) {
        TDifferenceInfo pair;
        pair.caption = name;
        pair.image1 = path(name + "_1.png");
        pair.image2 = path(name + "_2.png");
        test::BusyScene(320, 240).save(pair.image1);
        test::Painted(test::BusyScene(320, 240), Places).save(pair.image2);
        return pair;
    }
    // A pair of two large equal pictures, which takes the worker a while.
    TDifferenceInfo slowPair() {
        QImage large(6000, 4000, QImage::Format_RGB32);
        large.fill(QColor(40, 90, 160));
        TDifferenceInfo pair;
        pair.caption = "Slow";
        pair.image1 = pair.image2 = path("slow.png");
        large.save(pair.image1);
        return pair;
    }
    TPairEditor& editor() { return fWindow.pairEditor(); }
    const TProposals& proposals() { return editor().proposals(); }
    std::vector<Rect> proposalsOf(int row) {
        return proposals().proposals(editor().pairList()->item(row));
    }
    void trigger(const char* name) { fWindow.action(name)->trigger(); }
    bool searchEnds() {
        return QTest::qWaitFor([this] { return !proposals().isFinding(); }, 20000);
    }
    QProgressDialog* progress() { return fWindow.findChild<QProgressDialog*>("dlgFindProgress"); }

    test::TPrompterScope fPrompter;
    TfrmMain fWindow;
};

// Stopping keeps the proposals that came before and finds no more; accepting them is still one
// step of the edit history.
TEST_F(FindProgress, AllPairsShowProgressAndStoppingKeepsWhatCame) {
    editor().setPairs({generatedPair("Garden"), slowPair(), generatedPair("Park")});
    editor().pairList()->setCurrentRow(0);
    trigger("actFindAllDifferences");
    ASSERT_TRUE(proposals().isFinding());
    ASSERT_TRUE(progress());
    EXPECT_EQ(progress()->labelText(), "Finding differences: pair 1 of 3");
    EXPECT_EQ(progress()->maximum(), 3);
    EXPECT_FALSE(fWindow.action("actFindDifferences")->isEnabled());
    EXPECT_FALSE(fWindow.action("actFindAllDifferences")->isEnabled());

    // The first pair's proposals show while the worker is on the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !proposalsOf(0).empty() && progress()->value() == 1; }, 20000));
    const std::vector<Rect> came = proposalsOf(0);
    EXPECT_EQ(came.size(), 3u);
    EXPECT_EQ(progress()->labelText(), "Finding differences: pair 2 of 3");
    EXPECT_TRUE(fWindow.action("actAcceptProposals")->isEnabled());

    progress()->findChild<QPushButton*>()->click();
    ASSERT_TRUE(searchEnds());
    EXPECT_EQ(proposalsOf(0).size(), 3u);
    EXPECT_TRUE(proposalsOf(2).empty());
    EXPECT_TRUE(fPrompter->messages.empty()); // a stopped search says nothing of what it missed
    EXPECT_TRUE(QTest::qWaitFor([this] { return !progress(); }));
    EXPECT_TRUE(fWindow.action("actFindAllDifferences")->isEnabled());

    trigger("actAcceptProposals");
    EXPECT_EQ(editor().selectedPair()->differences(), came);
    EXPECT_EQ(fWindow.action("actUndo")->text(), "Undo Accept differences");
    trigger("actUndo");
    EXPECT_TRUE(editor().selectedPair()->differences().empty());
    EXPECT_FALSE(fWindow.action("actUndo")->isEnabled());
}

// Whatever changes the pair while it is searched, the search brings it nothing, and says
// nothing of it.
TEST_F(FindProgress, APairChangedWhileSearchedGetsNoProposals) {
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"new picture",
         [this] {
             fPrompter->files = {path("Garden_2.png")};
             trigger("actSetLeftImage");
         }},
        {"new mark",
         [this] {
             TPictureView* view = editor().leftView();
             editor().addLeftDifferenceButton()->click();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               view->mapFromScene(QPointF(5, 5)));
         }},
        {"pair removed", [this] { trigger("actUndo"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        editor().setPairs({generatedPair("Park")});
        editor().addPairs({generatedPair("Garden")});
        ASSERT_EQ(editor().selectedPair()->caption, "Garden");
        fPrompter->messages.clear();
        trigger("actFindDifferences");
        ASSERT_TRUE(proposals().isFinding());
        c.change();
        ASSERT_TRUE(searchEnds());
        for (int row = 0; row < editor().pairList()->count(); ++row)
            EXPECT_TRUE(proposalsOf(row).empty()) << row;
        EXPECT_TRUE(fPrompter->messages.empty());
    }
}
