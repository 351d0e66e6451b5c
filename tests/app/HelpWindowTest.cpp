#include "dialogs/HelpWindow.h"

#include "EditorFixture.h"
#include "lang/LangStrings.h"
#include "util/AppUtils.h"

#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace quarmel;

namespace {

class HelpWindow : public test::EditorTest {
protected:
    TfrmHelp* help() const {
        return fWindow.findChild<TfrmHelp*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

// F1 shows the guide in a window of the program, with or without a web browser; its links lead
// through the guide and Back returns. Pressed again, it brings the same window to the front.
TEST_F(HelpWindow, F1ShowsTheGuideWithoutABrowser) {
    QAction* guide = fWindow.action("actHelp");
    EXPECT_EQ(guide->shortcut(), QKeySequence(Qt::Key_F1));
    guide->trigger();
    TfrmHelp* window = help();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->shownFile(), ProgramFolder() + LangText(Text::HelpIndex));
    auto* text = window->findChild<QTextBrowser*>("txtGuide");
    EXPECT_TRUE(text->toPlainText().contains("Start with the demo"));

    text->setSource(QUrl::fromLocalFile(ProgramFolder() + "Help/build.html"));
    EXPECT_TRUE(text->toPlainText().contains("Where the password is remembered"));
    auto* back = window->findChild<QPushButton*>("btnBack");
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(window->shownFile(), ProgramFolder() + LangText(Text::HelpIndex));

    guide->trigger();
    EXPECT_EQ(fWindow.findChildren<TfrmHelp*>().size(), 1);
}

// A guide that is not there is named with the file looked for.
TEST_F(HelpWindow, AMissingGuideIsNamed) {
    TfrmHelp window(QStringLiteral("Help/none.html"));
    const QString shown = window.findChild<QTextBrowser*>("txtGuide")->toPlainText();
    EXPECT_TRUE(shown.contains(ProgramFolder() + "Help/none.html")) << shown.toStdString();
    EXPECT_FALSE(window.findChild<QPushButton*>("btnOpenInBrowser")->isEnabled());
}
