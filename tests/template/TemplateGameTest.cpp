#include "StaticServer.h"
#include "TemplateTestSupport.h"
#include "model/ProjectSettings.h"
#include "publish/GameContent.h"
#include "publish/GameTexts.h"
#include "settings/GameLook.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

// The game page played whole in headless Chromium: game/game_test.js plays a generated project
// as a player would, on screens of several shapes, and logs every failed check.
// With QUARMEL_GAME_SHOTS set to a folder, screenshots of the key screens are written there.

namespace quarmel::test {
namespace {

struct TestPair {
    QString caption;
    QSize size1, size2;
    QList<QRect> differences;
};

struct TestProject {
    QList<TestPair> pairs;
    QList<QList<int>> rounds; // the pairs (indices) each round should deal
    int imageNumber = 1;
    int imageAddNumber = 1;
    // language.xml as the content writer makes it, every text German; else as a package made
    // before the last three texts were written has it.
    bool german = false;
};

// Decreasing counts, a pair without differences, overlapping differences, pictures of different
// sizes and shapes, captions with markup and long words.
TestProject MixedProject() {
    TestProject project;
    project.pairs = {{"Küche <1> & \"mehr\"",
                      {320, 200},
                      {320, 200},
                      {{20, 20, 30, 20}, {120, 60, 80, 80}, {150, 90, 20, 20}, {250, 150, 40, 30}}},
                     {"Donaudampfschifffahrtsgesellschaftskapitänsmütze im Treppenhaus",
                      {200, 300},
                      {200, 300},
                      {{30, 40, 40, 40}, {120, 220, 50, 50}}},
                     {"Leer", {300, 200}, {300, 200}, {}},
                     {"Breit",
                      {640, 360},
                      {600, 340},
                      {{20, 20, 60, 40}, {300, 150, 80, 80}, {500, 280, 60, 40}}},
                     {"Schmal", {97, 611}, {97, 611}, {{30, 500, 40, 60}}}};
    project.rounds = {{0, 1}, {3, 4}};
    project.imageNumber = 2;
    project.german = true;
    return project;
}

TestProject OnePairProject() {
    TestProject project;
    project.pairs = {{"Eins", {48, 64}, {48, 64}, {{10, 30, 12, 12}}}};
    project.rounds = {{0}};
    return project;
}

// Fourteen pairs, one without differences, dealt 1, 3, 5 and the 4 left.
TestProject ManyPairsProject() {
    TestProject project;
    const int counts[] = {5, 3, 0, 1, 7, 2, 4, 1, 6, 2, 3, 1, 2, 5};
    for (int n = 0; n < 14; ++n) {
        TestPair pair{QStringLiteral("Paar %1").arg(n + 1), {400, 300}, {400, 300}, {}};
        for (int d = 0; d < counts[n]; ++d)
            pair.differences.append(QRect(15 + (d % 4) * 95, 20 + (d / 4) * 140, 30 + d * 4, 25));
        project.pairs.append(pair);
    }
    project.rounds = {{0}, {1, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13}};
    project.imageAddNumber = 2;
    return project;
}

QString PictureName(int pair, int side) {
    return QStringLiteral("pairs%1_image%2.png").arg(pair + 1).arg(side);
}

QByteArray TextValue(const QString& name, const QString& value) {
    return ("<" + name + "><![CDATA[" + value + "]]></" + name + ">").toUtf8();
}

// images.xml as the publisher writes it, with short rounds.
QByteArray ImagesXml(const TestProject& project) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<images><config>" +
                     TextValue("publishId", "") + TextValue("adUrl", "https://example.org/more") +
                     TextValue("totalTime", "30") + TextValue("reduceTime", "5") +
                     TextValue("imageNumber", QString::number(project.imageNumber)) +
                     TextValue("imageAddNumber", QString::number(project.imageAddNumber)) +
                     TextValue("imageHelpNumber", "2") + "</config><resource>";
    for (qsizetype n = 0; n < project.pairs.size(); ++n) {
        xml +=
            QStringLiteral("<pairs caption=\"%1\" member1=\"%2\" member2=\"%3\"><differences>")
                .arg(project.pairs[n].caption.toHtmlEscaped(), PictureName(n, 1), PictureName(n, 2))
                .toUtf8();
        for (const QRect& r : project.pairs[n].differences)
            xml += QStringLiteral("<difference left=\"%1\" top=\"%2\" width=\"%3\" height=\"%4\"/>")
                       .arg(r.left())
                       .arg(r.top())
                       .arg(r.width())
                       .arg(r.height())
                       .toUtf8();
        xml += "</differences></pairs>";
    }
    return xml + "</resource></images>";
}

// The texts the game should show: long German ones from language.xml (all but "exit"), or
// the English defaults of the page where language.xml has no entry.
QJsonObject Texts(bool german) {
    if (german)
        return {{"usedTime", "Benötigte Zeit: $ Sekunden."},
                {"wantExit", "Möchtest du das Spiel wirklich beenden und zum Startbildschirm?"},
                {"ok", "Jawohl, beenden"},
                {"cancel", "Weiterspielen"},
                {"success", "Hervorragend gemacht!"},
                {"failed", "Leider verloren"},
                {"leavenum", "Es fehlen noch $ Unterschiede"},
                {"allPlayed", "Alle Bildpaare wurden gespielt, herzlichen Glückwunsch!"},
                {"score", "Punktzahl: $"},
                {"continueRound", "Weiterspielen ab Runde $"}};
    return {{"usedTime", "Zeit: $"},
            {"wantExit", "Beenden?"},
            {"ok", "Ja"},
            {"cancel", "Nein"},
            {"success", "Geschafft"},
            {"failed", "Verloren"},
            {"leavenum", "Noch $"},
            {"allPlayed", "All pairs played!"},
            {"score", "Score: $"},
            {"continueRound", "Continue: round $"}};
}

// Writes root/assets/language.xml: with the content writer from a look holding the project's
// texts, or as an older package has it.
void WriteLanguageXml(const QString& root, const TestProject& project) {
    const QJsonObject texts = Texts(project.german);
    if (project.german) {
        GameLook look;
        for (const GameText& text : GameTexts())
            look.*text.setting = texts[text.key].toString();
        WriteGameContent(TDifferenceInfoPool(), look, {}, false, root + "/", {});
        return;
    }
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<international>" + TextValue("exit", "");
    for (const char* key :
         {"usedTime", "wantExit", "ok", "cancel", "success", "failed", "leavenum"})
        xml += TextValue(key, texts[key].toString());
    ASSERT_TRUE(WriteFile(root + "/assets/language.xml", xml + "</international>"));
}

// A picture with a colour wash and the differences drawn on it, in yellow on side 1, red on 2.
bool WritePicture(const QString& path, const QSize& size, const QList<QRect>& differences,
                  int side) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(60 + 120 * x / size.width(), 110 + 100 * y / size.height(), 190);
    }
    for (const QRect& r : differences)
        for (int y = r.top(); y <= r.bottom() && y < size.height(); ++y)
            for (int x = r.left(); x <= r.right() && x < size.width(); ++x)
                image.setPixel(x, y, side == 1 ? qRgb(250, 220, 60) : qRgb(220, 50, 50));
    return image.save(path);
}

QJsonArray RectJson(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// window.TEST for game_test.js.
QByteArray TestJson(const TestProject& project, const char* scenario) {
    QJsonArray pairs, rounds;
    for (qsizetype n = 0; n < project.pairs.size(); ++n) {
        QJsonArray differences;
        for (const QRect& r : project.pairs[n].differences)
            differences.append(RectJson(r));
        pairs.append(QJsonObject{{"caption", project.pairs[n].caption},
                                 {"pictures", QJsonArray{PictureName(n, 1), PictureName(n, 2)}},
                                 {"diffs", differences}});
    }
    for (const QList<int>& round : project.rounds)
        rounds.append(QJsonArray::fromVariantList(QVariantList(round.begin(), round.end())));
    const QJsonObject test{{"scenario", scenario},
                           {"pairs", pairs},
                           {"rounds", rounds},
                           {"texts", Texts(project.german)},
                           {"emptySpot", QJsonArray{5, 190}},
                           {"overlapTap", QJsonArray{160, 100}},
                           {"doubleTap", QJsonArray{135, 80}}};
    return QJsonDocument(test).toJson(QJsonDocument::Compact);
}

struct Screen {
    const char* name;
    int width, height;
};
constexpr Screen kPhone{"phone", 360, 740};
constexpr Screen kPhoneLandscape{"phone_landscape", 740, 360};
constexpr Screen kTablet{"tablet", 1280, 800};
constexpr Screen kFoldable{"foldable", 884, 1104};
constexpr Screen kSplitScreen{"split_screen", 360, 400};
constexpr Screen kTabletSplitScreen{"tablet_split_screen", 1280, 400};

struct GameRun {
    const char* name;
    TestProject (*project)();
    const char* scenario;
    Screen screen;
};

// The template's assets and pictures with the project and the test player beside the page;
// the test's stand-in for the phone's host too unless the page plays as a web game.
void WriteGame(const QString& root, const TestProject& project, const char* scenario,
               bool withHost = true) {
    const QString assets = root + "/assets/", pictures = root + "/res/drawable-mdpi/";
    ASSERT_TRUE(QDir().mkpath(assets) && QDir().mkpath(pictures));
    for (const QString& name : FilesBelow(TemplateFolder() + "assets/"))
        ASSERT_TRUE(QFile::copy(TemplateFolder() + "assets/" + name, assets + name));
    for (const QString& name : FilesBelow(TemplateFolder() + "res/drawable-mdpi/"))
        ASSERT_TRUE(QFile::copy(TemplateFolder() + "res/drawable-mdpi/" + name, pictures + name));
    for (const char* name : {"test_host.js", "game_test.js"})
        ASSERT_TRUE(QFile::copy(QUARMEL_GAME_TEST_DIR + QString(name), assets + name));
    const QByteArray host = withHost ? "<script src=\"test_host.js\"></script>" : "";
    for (qsizetype n = 0; n < project.pairs.size(); ++n) {
        const TestPair& pair = project.pairs[n];
        ASSERT_TRUE(WritePicture(assets + PictureName(n, 1), pair.size1, pair.differences, 1));
        ASSERT_TRUE(WritePicture(assets + PictureName(n, 2), pair.size2, pair.differences, 2));
    }
    WriteLanguageXml(root, project); // before images.xml, which the content writer writes too
    ASSERT_TRUE(WriteFile(assets + "images.xml", ImagesXml(project)));
    QByteArray page = ReadFile(assets + "index.html");
    page.insert(page.indexOf("<script src="),
                "<script>window.TEST=" + TestJson(project, scenario) + ";</script>" + host);
    page.replace("</body>", "<script src=\"game_test.js\"></script></body>");
    ASSERT_TRUE(WriteFile(assets + "game.html", page));
}

// A page holding the game (the page at address game) in a frame of the screen's size (a
// browser window has a smallest size and room for its own bars); it shows the log the player
// sent last.
QByteArray FramePage(const Screen& screen, const QString& game = "game.html") {
    return QStringLiteral(
               "<!DOCTYPE html><html><body style=\"margin:0;background:#555\">"
               "<iframe id=\"game\" width=\"%1\" height=\"%2\" style=\"border:0;display:block\">"
               "</iframe><script>"
               "document.getElementById('game').src = '%3' + location.hash;"
               "var log = document.createElement('pre'); log.id = 'test-log';"
               "document.body.appendChild(log);"
               "addEventListener('message', function (event) { log.textContent = event.data; });"
               "</script></body></html>")
        .arg(screen.width)
        .arg(screen.height)
        .arg(game)
        .toUtf8();
}

// Headless Chromium with its profile in profile, dumping the page's document at the end.
QStringList ChromiumArguments(const QString& profile, const Screen& screen,
                              const QString& screenshot) {
    return {"--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--hide-scrollbars",
            "--allow-file-access-from-files",
            "--touch-events=enabled",
            "--user-data-dir=" + profile,
            QStringLiteral("--window-size=%1,%2").arg(screen.width + 200).arg(screen.height + 200),
            "--virtual-time-budget=240000",
            screenshot.isEmpty() ? QStringLiteral("--dump-dom") : "--screenshot=" + screenshot};
}

ProgramRun RunChromium(const QString& root, const Screen& screen, const QString& hash,
                       const QString& screenshot) {
    if (!WriteFile(root + "/assets/test.html", FramePage(screen)))
        return {};
    QUrl page = QUrl::fromLocalFile(root + "/assets/test.html");
    page.setFragment(hash);
    return RunProgram(QUARMEL_CHROMIUM,
                      ChromiumArguments(root + "/profile" + hash, screen, screenshot)
                          << page.toString(),
                      OutputApart);
}

// The log game_test.js left in the dumped document.
QByteArray TestLog(const ProgramRun& browser) {
    const QByteArray dom = browser.output.toUtf8();
    const qsizetype start = dom.indexOf("<pre id=\"test-log\">");
    if (start < 0)
        return "no log in: " + dom.right(3000);
    return dom.mid(start, dom.indexOf("</pre>", start) - start);
}

// The key screens of a run, for a person to look at.
void TakeScreenshots(const QString& root, const GameRun& run, const QString& folder) {
    const QByteArray scenario = run.scenario;
    const QStringList shots =
        scenario == "features" ? QStringList{"zoomed", "continue", "missed", "question"}
        : scenario == "designer"
            ? QStringList{"designer_welcome", "designer_game", "designer_failed"}
            : QStringList{"welcome", "pair", "result", "allplayed", "question"};
    QDir().mkpath(folder);
    for (const QString& shot : shots)
        RunChromium(root, run.screen, "shot=" + shot,
                    folder + "/" + run.name + "_" + shot + ".png");
}

void PrintTo(const GameRun& run, std::ostream* os) {
    *os << run.name;
}

class TemplateGameTest : public testing::TestWithParam<GameRun> {};

TEST_P(TemplateGameTest, PlaysThroughInTheBrowser) {
    const GameRun& run = GetParam();
    QTemporaryDir dir;
    WriteGame(dir.path(), run.project(), run.scenario);
    if (HasFatalFailure())
        return;
    const ProgramRun browser = RunChromium(dir.path(), run.screen, {}, {});
    ASSERT_EQ(browser.exitCode, 0) << browser.errors.toStdString();
    const QByteArray log = TestLog(browser);
    EXPECT_TRUE(log.contains("DONE")) << log.toStdString();
    EXPECT_FALSE(log.contains("FAIL")) << log.toStdString();

    const QString shots = QProcessEnvironment::systemEnvironment().value("QUARMEL_GAME_SHOTS");
    if (!shots.isEmpty())
        TakeScreenshots(dir.path(), run, shots);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TemplateGameTest,
    testing::Values(GameRun{"features_phone", MixedProject, "features", kPhone},
                    GameRun{"mixed_phone", MixedProject, "play", kPhone},
                    GameRun{"mixed_phone_landscape", MixedProject, "play", kPhoneLandscape},
                    GameRun{"mixed_tablet", MixedProject, "play", kTablet},
                    GameRun{"mixed_foldable", MixedProject, "play", kFoldable},
                    GameRun{"one_pair_split_screen", OnePairProject, "play", kSplitScreen},
                    GameRun{"many_pairs_tablet", ManyPairsProject, "play", kTablet},
                    GameRun{"many_pairs_tablet_split_screen", ManyPairsProject, "play",
                            kTabletSplitScreen},
                    GameRun{"designer_phone", MixedProject, "designer", kPhone},
                    GameRun{"designer_phone_landscape", MixedProject, "designer", kPhoneLandscape},
                    GameRun{"designer_tablet", MixedProject, "designer", kTablet}),
    [](const testing::TestParamInfo<GameRun>& info) { return std::string(info.param.name); });

// The game laid out as a web host holds it, in a sub-folder of the host's folder root/site: the
// page's files at the top, the interface pictures in res/drawable-mdpi/, the web manifest and
// its icons, and offline.json (the sample's version) listing every file. The frame page around
// it is at the top of the host's folder. Gives the game's folder.
QString WriteWebGame(const QString& root, const TestProject& project) {
    const QString packaged = root + "/packaged", game = root + "/site/games/spot/";
    WriteGame(packaged, project, "web", false);
    const QString pictures = "res/drawable-mdpi/";
    if (!QDir().mkpath(game + pictures))
        return {};
    for (const QString& name : FilesBelow(packaged + "/assets/"))
        QFile::copy(packaged + "/assets/" + name, game + name);
    for (const QString& name : FilesBelow(packaged + "/" + pictures))
        QFile::copy(packaged + "/" + pictures + name, game + pictures + name);
    QFile::copy(QUARMEL_GAME_TEST_DIR + QString("manifest.webmanifest"),
                game + "manifest.webmanifest");
    for (int size : {192, 512}) {
        QImage icon(size, size, QImage::Format_RGB32);
        icon.fill(qRgb(240, 140, 30));
        icon.save(game + QStringLiteral("icon-%1.png").arg(size));
    }
    WriteFile(root + "/site/test.html", FramePage(kPhone, "games/spot/game.html"));
    QJsonObject list =
        QJsonDocument::fromJson(ReadFile(QUARMEL_GAME_TEST_DIR + QString("offline.json"))).object();
    list["files"] = QJsonArray::fromStringList(FilesBelow(game));
    return WriteFile(game + "offline.json", QJsonDocument(list).toJson()) ? game : QString();
}

// Runs Chromium beside this thread's event loop, which the test's web host needs.
ProgramRun RunChromiumServed(const QStringList& arguments) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::minutes(10), &loop, &QEventLoop::quit);
    process.start(QUARMEL_CHROMIUM, arguments);
    loop.exec();
    ProgramRun run;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        run.errors = "Chromium did not end in 10 minutes";
        return run;
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    if (process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// The browser ended well and the player logged its end and no failure.
void ExpectPlayedThrough(const ProgramRun& browser) {
    ASSERT_EQ(browser.exitCode, 0) << browser.errors.toStdString();
    const QByteArray log = TestLog(browser);
    EXPECT_TRUE(log.contains("DONE")) << log.toStdString();
    EXPECT_FALSE(log.contains("FAIL")) << log.toStdString();
}

// With no host the page is a web game: played whole from a sub-folder of a static web host,
// then, with the host stopped by the page, loaded again and played from what the service
// worker kept. Then the host comes back with a new publish, which replaces the files kept.
TEST(TemplateWebGameTest, PlaysFromAStaticHostsSubFolderThenOfflineThenUpdates) {
    QTemporaryDir dir;
    const QString game = WriteWebGame(dir.path(), MixedProject());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(game.isEmpty());
    const QString profile = dir.path() + "/profile";
    const QString page = "http://127.0.0.1:%1/test.html";
    quint16 port = 0;
    {
        StaticServer host(dir.path() + "/site");
        port = host.port();
        ASSERT_NE(port, 0);
        ExpectPlayedThrough(
            RunChromiumServed(ChromiumArguments(profile, kPhone, {}) << page.arg(port)));
        EXPECT_TRUE(host.stopped());
    }

    QByteArray language = ReadFile(game + "language.xml");
    language.replace("Hervorragend gemacht!", "Neu veröffentlicht!");
    ASSERT_TRUE(WriteFile(game + "language.xml", language));
    QJsonObject list = QJsonDocument::fromJson(ReadFile(game + "offline.json")).object();
    list["version"] = list["version"].toString() + " again";
    ASSERT_TRUE(WriteFile(game + "offline.json", QJsonDocument(list).toJson()));
    StaticServer host(dir.path() + "/site", port);
    ASSERT_EQ(host.port(), port);
    ExpectPlayedThrough(
        RunChromiumServed(ChromiumArguments(profile, kPhone, {}) << page.arg(port) + "#update"));
}

} // namespace
} // namespace quarmel::test
