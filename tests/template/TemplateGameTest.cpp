#include "TemplateTestSupport.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace quarmel::test {
namespace {

// Three pairs of 320 by 200 pictures; game/game_test.js plays them through.
const QList<QList<QRect>> kPairs = {
    {{40, 30, 30, 20}, {150, 80, 25, 25}, {100, 150, 40, 20}},
    {{60, 60, 20, 20}, {200, 40, 30, 30}},
    {{30, 100, 20, 20}, {120, 120, 30, 30}, {220, 150, 30, 20}, {250, 30, 20, 20}}};

QByteArray TextValue(const char* name, const QByteArray& value) {
    return QByteArray("<") + name + "><![CDATA[" + value + "]]></" + name + ">";
}

// The pattern with left, top, width and height of the rectangle put in for %1 to %4.
QByteArray WithRect(const char* pattern, const QRect& r) {
    return QString::fromLatin1(pattern)
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .toUtf8();
}

// images.xml as the publisher writes it.
QByteArray ImagesXml() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<images><config>" +
                     TextValue("publishId", "") + TextValue("adUrl", "https://example.org/more") +
                     TextValue("totalTime", "30") + TextValue("reduceTime", "5") +
                     TextValue("imageNumber", "2") + TextValue("imageAddNumber", "1") +
                     TextValue("imageHelpNumber", "2") + "</config><resource>";
    for (qsizetype n = 1; n <= kPairs.size(); ++n) {
        xml += QStringLiteral("<pairs caption=\"Pair &lt;%1&gt;\" member1=\"pairs%1_image1.png\" "
                              "member2=\"pairs%1_image2.png\"><differences>")
                   .arg(n)
                   .toUtf8();
        for (const QRect& r : kPairs[n - 1])
            xml += WithRect("<difference left=\"%1\" top=\"%2\" width=\"%3\" height=\"%4\"/>", r);
        xml += "</differences></pairs>";
    }
    return xml + "</resource></images>";
}

// language.xml with every text but "exit" translated; "$" marks the numbers.
QByteArray LanguageXml() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<international>" +
           TextValue("usedTime", "Zeit: $ s") + TextValue("exit", "") +
           TextValue("wantExit", "Spiel beenden?") + TextValue("ok", "Ja") +
           TextValue("cancel", "Nein") + TextValue("success", "Geschafft") +
           TextValue("failed", "Verloren") + TextValue("leavenum", "Noch $") + "</international>";
}

bool WritePairPictures(const QString& assets) {
    for (qsizetype n = 1; n <= kPairs.size(); ++n)
        for (int side = 1; side <= 2; ++side) {
            QImage image(320, 200, QImage::Format_RGB32);
            image.fill(QColor(90, 150, 220));
            for (const QRect& r : kPairs[n - 1])
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        image.setPixelColor(x, y, side == 1 ? Qt::yellow : Qt::red);
            if (!image.save(assets + QStringLiteral("pairs%1_image%2.png").arg(n).arg(side)))
                return false;
        }
    return true;
}

// The game page with the recording host before the game and the player after it.
QByteArray TestPage(const QByteArray& index) {
    QByteArray pairs = "window.TEST_PAIRS=[";
    for (const auto& pair : kPairs) {
        pairs += "[";
        for (const QRect& r : pair)
            pairs += WithRect("[%1,%2,%3,%4],", r);
        pairs += "],";
    }
    QByteArray page = index;
    page.replace("<script src=\"game.js\"></script>",
                 "<script>" + pairs +
                     "];</script><script src=\"test_host.js\"></script>"
                     "<script src=\"game.js\"></script><script src=\"game_test.js\"></script>");
    return page;
}

TEST(TemplateGameTest, PlaysThroughInTheBrowser) {
    QTemporaryDir dir;
    const QString assets = dir.filePath("assets/");
    ASSERT_TRUE(QDir().mkpath(assets) && QDir().mkpath(dir.filePath("res/drawable-mdpi")));
    for (const QString& name : FilesBelow(TemplateFolder() + "assets/"))
        ASSERT_TRUE(QFile::copy(TemplateFolder() + "assets/" + name, assets + name));
    for (const QString& name : FilesBelow(TemplateFolder() + "res/drawable-mdpi/"))
        ASSERT_TRUE(QFile::copy(TemplateFolder() + "res/drawable-mdpi/" + name,
                                dir.filePath("res/drawable-mdpi/" + name)));
    for (const char* name : {"test_host.js", "game_test.js"})
        ASSERT_TRUE(QFile::copy(QUARMEL_GAME_TEST_DIR + QString(name), assets + name));
    ASSERT_TRUE(WritePairPictures(assets));
    ASSERT_TRUE(WriteFile(assets + "images.xml", ImagesXml()));
    ASSERT_TRUE(WriteFile(assets + "language.xml", LanguageXml()));
    ASSERT_TRUE(WriteFile(assets + "test.html", TestPage(ReadFile(assets + "index.html"))));

    const RunResult browser =
        RunTool(QUARMEL_CHROMIUM,
                {"--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                 "--user-data-dir=" + dir.filePath("profile"), "--window-size=360,740",
                 "--virtual-time-budget=120000", "--dump-dom",
                 QUrl::fromLocalFile(assets + "test.html").toString()},
                300);
    ASSERT_EQ(browser.exitCode, 0) << browser.errors.toStdString();
    const QByteArray dom = browser.output;
    const qsizetype start = dom.indexOf("<pre id=\"test-log\">");
    ASSERT_GE(start, 0) << dom.toStdString();
    const QByteArray log = dom.mid(start, dom.indexOf("</pre>", start) - start);
    EXPECT_TRUE(log.contains("\nDONE")) << log.toStdString();
    EXPECT_FALSE(log.contains("FAIL")) << log.toStdString();
    EXPECT_GE(log.count("PASS"), 30) << log.toStdString();
}

} // namespace
} // namespace quarmel::test
