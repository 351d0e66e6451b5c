#include "StaticServer.h"
#include "TemplateTestSupport.h"
#include "model/ProjectFile.h"
#include "publish/GameTexts.h"
#include "settings/GameLook.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <zip.h>

// The web zip quarmel-publish writes, unpacked into a sub-folder of a static web host and played
// whole in headless Chromium by game/game_test.js: online, then reloaded with the host gone.

namespace quarmel::test {
namespace {

struct Pair {
    QSize size;
    QList<QRect> differences;
};

// Three pairs dealt two, then one.
const Pair Pairs[] = {{{480, 320}, {{30, 30, 40, 30}, {300, 200, 60, 50}}},
                      {{320, 480}, {{50, 60, 40, 40}, {200, 380, 50, 50}, {120, 200, 30, 30}}},
                      {{400, 300}, {{20, 20, 60, 40}}}};

const QJsonObject Texts{{"usedTime", "Zeit: $ s"},
                        {"wantExit", "Zum Startbildschirm?"},
                        {"ok", "Ja"},
                        {"cancel", "Nein"},
                        {"success", "Geschafft!"},
                        {"failed", "Verloren"},
                        {"leavenum", "Noch $"},
                        {"allPlayed", "Alles gespielt!"},
                        {"score", "Punkte: $"},
                        {"continueRound", "Weiter ab Runde $"}};

// A colour wash with the differences drawn on it, yellow on side 1, red on side 2.
bool writePicture(const QString& path, const Pair& pair, int side) {
    QImage image(pair.size, QImage::Format_RGB32);
    image.fill(qRgb(70, 140, 190));
    for (const QRect& r : pair.differences)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, side == 1 ? qRgb(250, 220, 60) : qRgb(220, 50, 50));
    return image.save(path);
}

// The project file, with its look, in folder.
void writeProject(const QString& folder) {
    std::vector<TDifferenceInfo> pairs;
    for (int n = 0; n < 3; ++n) {
        TDifferenceInfo& pair = pairs.emplace_back();
        pair.caption = QStringLiteral("Bild %1").arg(n + 1);
        pair.image1 = folder + QStringLiteral("pair%1_left.png").arg(n + 1);
        pair.image2 = folder + QStringLiteral("pair%1_right.png").arg(n + 1);
        ASSERT_TRUE(writePicture(pair.image1, Pairs[n], 1));
        ASSERT_TRUE(writePicture(pair.image2, Pairs[n], 2));
        for (const QRect& r : Pairs[n].differences)
            pair.addDifference({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    TDifferenceInfoList list;
    for (const TDifferenceInfo& pair : pairs)
        list.push_back(&pair);
    ProjectSettings settings;
    settings.ApplicationName =
        QStringLiteral("Spot it & more"); // the tab's name the player expects
    settings.VersionName = QStringLiteral("1.0");
    settings.packageName = QStringLiteral("bilder");
    settings.PackagePrefix = QStringLiteral("com.example.games");
    GameLook look;
    look.roundSeconds = 120;
    look.firstRoundPairs = 2;
    look.pairsAddedPerRound = 1;
    for (const GameText& text : GameTexts())
        look.*text.setting = Texts[text.key].toString();
    WriteProjectFile(folder + "game.xml", settings, list, look);
}

// Unpacks the zip into folder; false when an entry cannot be read or written.
bool unpack(const QString& zipPath, const QString& folder) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        ok = file && zip_fread(file, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        if (file)
            zip_fclose(file);
        const QString path = folder + QString::fromUtf8(stat.name);
        ok = ok && QDir().mkpath(QFileInfo(path).absolutePath()) && WriteFile(path, data);
    }
    zip_discard(archive);
    return ok;
}

// window.TEST for game_test.js: the pairs as published (compact, so JPEG), dealt 2, then 1.
QByteArray testJson() {
    QJsonArray pairs;
    for (int n = 0; n < 3; ++n) {
        QJsonArray differences;
        for (const QRect& r : Pairs[n].differences)
            differences.append(QJsonArray{r.left(), r.top(), r.width(), r.height()});
        pairs.append(
            QJsonObject{{"caption", QStringLiteral("Bild %1").arg(n + 1)},
                        {"pictures", QJsonArray{QStringLiteral("pairs%1_image1.jpg").arg(n + 1),
                                                QStringLiteral("pairs%1_image2.jpg").arg(n + 1)}},
                        {"diffs", differences}});
    }
    const QJsonObject test{{"scenario", "web"},
                           {"pairs", pairs},
                           {"rounds", QJsonArray{QJsonArray{0, 1}, QJsonArray{2}}},
                           {"texts", Texts}};
    return QJsonDocument(test).toJson(QJsonDocument::Compact);
}

// Beside the published page, the player: game.html (the page with window.TEST and
// game_test.js), listed in offline.json as well so that it too is kept offline. At the top of
// the host's folder site, test.html holds it in a frame of a phone's size and shows the log the
// player sent last.
bool addPlayer(const QString& site, const QString& game) {
    QByteArray page = ReadFile(game + "index.html");
    const qsizetype script = page.indexOf("<script src=");
    if (script < 0)
        return false;
    page.insert(script, "<script>window.TEST=" + testJson() + ";</script>");
    page.replace("</body>", "<script src=\"game_test.js\"></script></body>");
    const QByteArray frame =
        "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"game\" "
        "src=\"games/spot/game.html\" width=\"360\" height=\"740\" style=\"border:0\"></iframe>"
        "<script>var log = document.createElement('pre'); log.id = 'test-log';"
        "document.body.appendChild(log);"
        "addEventListener('message', function (event) { log.textContent = event.data; });"
        "</script></body></html>";
    QJsonObject offline = QJsonDocument::fromJson(ReadFile(game + "offline.json")).object();
    QJsonArray files = offline["files"].toArray();
    for (const char* name : {"game.html", "game_test.js"})
        files.append(name);
    offline["files"] = files;
    return WriteFile(game + "game.html", page) && WriteFile(site + "test.html", frame) &&
           QFile::copy(QUARMEL_GAME_TEST_DIR + QString("game_test.js"), game + "game_test.js") &&
           WriteFile(game + "offline.json", QJsonDocument(offline).toJson());
}

// Headless Chromium on page, beside this thread's event loop, which the web host needs; gives
// the log the player left in the page, or why there is none.
QByteArray playInChromium(const QString& profile, const QString& page) {
    QProcess chromium;
    chromium.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&chromium, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&chromium, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::minutes(10), &loop, &QEventLoop::quit);
    chromium.start(QUARMEL_CHROMIUM,
                   {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--touch-events=enabled", "--user-data-dir=" + profile, "--window-size=560,940",
                    "--virtual-time-budget=240000", "--dump-dom", page});
    loop.exec();
    if (chromium.state() != QProcess::NotRunning) {
        chromium.kill();
        chromium.waitForFinished();
        return "Chromium did not end in 10 minutes";
    }
    const QByteArray dom = chromium.readAllStandardOutput();
    const qsizetype start = dom.indexOf("<pre id=\"test-log\">");
    if (start < 0)
        return "no log in: " + dom.right(3000) + chromium.readAllStandardError().right(3000);
    return dom.mid(start, dom.indexOf("</pre>", start) - start);
}

} // namespace

TEST(WebZipTest, PlaysFromAStaticHostsSubFolderThenWithTheHostGone) {
    QTemporaryDir dir;
    const QString root = dir.path() + '/';
    writeProject(root);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    QProcess publish;
    publish.start(QUARMEL_TEST_PROGRAM_DIR "quarmel-publish",
                  {root + "game.xml", "--out", root + "game.zip"});
    ASSERT_TRUE(publish.waitForFinished(5 * 60 * 1000));
    ASSERT_EQ(publish.exitCode(), 0) << publish.readAll().toStdString();

    const QString site = root + "site/", game = site + "games/spot/";
    ASSERT_TRUE(unpack(root + "game.zip", game));
    ASSERT_TRUE(addPlayer(site, game));
    StaticServer host(site);
    ASSERT_NE(host.port(), 0);
    const QByteArray log = playInChromium(
        root + "profile", QStringLiteral("http://127.0.0.1:%1/test.html").arg(host.port()));
    EXPECT_TRUE(log.contains("played online\nreloaded offline")) << log.toStdString();
    EXPECT_TRUE(log.contains("DONE")) << log.toStdString();
    EXPECT_FALSE(log.contains("FAIL")) << log.toStdString();
    EXPECT_TRUE(host.stopped());
}

} // namespace quarmel::test
