#include "ProgramRun.h"
#include "TestSupport.h"
#include "publish/FindDifferencePublish.h"
#include "settings/GameLook.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <map>
#include <zip.h>

// The web game as the user meets it: a zip written by quarmel-publish or the publisher, opened
// as a web host would serve it.

using namespace quarmel;
using quarmel::test::ProgramRun;

namespace {

// The entries of a ZIP archive by name, with their contents.
std::map<QString, QByteArray> readZip(const QString& path) {
    std::map<QString, QByteArray> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        entries[QString::fromUtf8(stat.name)] = data;
    }
    zip_discard(archive);
    return entries;
}

QJsonObject jsonOf(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << data.toStdString();
    return document.object();
}

// What every web game holds: the page at the root, nothing of an Android package, offline.json
// naming every other file by a relative address, the manifest with its two square icons.
// Returns offline.json.
QJsonObject expectWebGame(const std::map<QString, QByteArray>& entries, const QString& appName) {
    for (const char* name : {"index.html", "game.js", "service-worker.js", "images.xml",
                             "language.xml", "bg.ogg", "res/drawable-mdpi/flag.png"})
        EXPECT_EQ(entries.count(name), 1u) << name;
    for (const auto& [name, data] : entries) {
        EXPECT_FALSE(name.startsWith("META-INF/") || name.startsWith("assets/") ||
                     name.startsWith("res/drawable/") || name.endsWith(".dex") ||
                     name == "AndroidManifest.xml" || name == "resources.arsc")
            << name.toStdString();
    }
    const QJsonObject offline = jsonOf(entries.at("offline.json"));
    QStringList listed;
    for (const QJsonValue& file : offline["files"].toArray())
        listed << QUrl::fromPercentEncoding(file.toString().toUtf8());
    QStringList all;
    for (const auto& [name, data] : entries) {
        if (name != "offline.json")
            all << name;
    }
    listed.sort();
    EXPECT_EQ(listed, all);
    for (const QString& name : listed)
        EXPECT_FALSE(name.startsWith('/') || name.contains("..") || name.contains(':'))
            << name.toStdString();
    EXPECT_FALSE(offline["version"].toString().isEmpty());

    // The page reaches its files by relative addresses only.
    static const QRegularExpression address(R"re((?:src|href)="([^"]*)")re");
    for (const auto& match : address.globalMatch(QString::fromUtf8(entries.at("index.html"))))
        EXPECT_TRUE(entries.count(match.captured(1))) << match.captured(1).toStdString();

    const QJsonObject manifest = jsonOf(entries.at("manifest.webmanifest"));
    EXPECT_EQ(manifest["name"].toString(), appName);
    EXPECT_EQ(manifest["start_url"].toString(), ".");
    for (const int size : {192, 512}) {
        const QJsonValue icon = manifest["icons"].toArray()[size == 192 ? 0 : 1];
        const QString file = icon["src"].toString();
        EXPECT_EQ(icon["sizes"].toString(), QStringLiteral("%1x%1").arg(size));
        const auto data = entries.find(file);
        EXPECT_TRUE(data != entries.end() &&
                    QImage::fromData(data->second, "PNG").size() == QSize(size, size))
            << file.toStdString();
    }
    return offline;
}

class WebGame : public quarmel::test::TempFolderTest {
protected:
    ProgramRun publish(const QStringList& arguments) {
        quarmel::test::ProgramSetup setup;
        setup.environment.insert("HOME", folder());
        QDir().mkpath(path("tmp"));
        setup.environment.insert("TMPDIR", path("tmp"));
        return quarmel::test::RunProgram(quarmel::ProgramFolder() + "quarmel-publish", arguments,
                                         setup);
    }

    // The demo project with its pictures where they lie, and with replace's changes.
    QString demoProject(const QString& name, const std::pair<QString, QString>& replace = {}) {
        QString project =
            QString::fromUtf8(quarmel::test::readFile(quarmel::ProgramFolder() + "demo/demo.xml"));
        project.replace("\"/demo/", '"' + quarmel::ProgramFolder() + "demo/");
        if (!replace.first.isEmpty())
            project.replace(replace.first, replace.second);
        quarmel::test::writeFile(path(name), project.toUtf8());
        return path(name);
    }
};

} // namespace

// No key is asked for; the pictures are compact unless PNG is asked for; each publish has a
// version of its own.
TEST_F(WebGame, TheDemoPublishesFromTheCommandLine) {
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    const QString zip = path("web/Demo game.zip");
    const ProgramRun made = publish({demo, "--out", zip});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    EXPECT_TRUE(made.output.contains("Packing")) << made.output.toStdString();
    EXPECT_LT(QFileInfo(zip).size(), 3 * 1024 * 1024);
    const auto entries = readZip(zip);
    const QJsonObject first = expectWebGame(entries, "Demo game");
    // JPEG photos go in byte for byte.
    EXPECT_EQ(entries.at("pairs1_image1.jpg"),
              quarmel::test::readFile(quarmel::ProgramFolder() + "demo/living_room_left.jpg"));
    EXPECT_TRUE(QDir(path("tmp")).isEmpty());

    const ProgramRun lossless =
        publish({demo, "--format", "web", "--out", zip, "--pictures", "png"});
    ASSERT_EQ(lossless.exitCode, 0) << lossless.output.toStdString();
    const auto again = readZip(zip);
    const QJsonObject second = expectWebGame(again, "Demo game");
    EXPECT_EQ(again.count("pairs1_image1.png"), 1u);
    EXPECT_EQ(again.count("pairs1_image1.jpg"), 0u);
    EXPECT_NE(first["version"], second["version"]);
}

// A web format with a destination of another kind is refused before any work; a publish that
// fails leaves an earlier zip as it was and no work folder.
TEST_F(WebGame, RefusalsAndFailuresLeaveEverythingAsItWas) {
    const QString demo = demoProject("demo.xml");
    const ProgramRun refused = publish({demo, "--format", "web", "--out", path("web/game.apk")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.output.contains("ending in .zip")) << refused.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("web")));

    quarmel::test::writeFile(path("broken.jpg"), "\xff\xd8\xff\xe0 not a whole picture");
    const QString broken = demoProject(
        "broken.xml", {quarmel::ProgramFolder() + "demo/street_right.jpg", path("broken.jpg")});
    const QString zip = path("web/game.zip");
    QDir().mkpath(path("web"));
    quarmel::test::writeFile(zip, "the earlier game");
    const ProgramRun failed = publish({broken, "--out", zip});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.output.contains("Street")) << failed.output.toStdString();
    EXPECT_EQ(quarmel::test::readFile(zip), "the earlier game");
    EXPECT_TRUE(QDir(path("tmp")).isEmpty());
    EXPECT_EQ(QDir(path("web")).entryList(QDir::Files | QDir::Hidden), QStringList{"game.zip"});
}

// A generated project through the publisher: JPEG and PNG pictures, translucent and grey, a name
// JSON must escape, an icon of the user's own that is not square, an interface picture replaced.
TEST_F(WebGame, AGeneratedProjectBecomesAWebGame) {
    const auto picture = [&](const QString& name, QSize size, QImage::Format format) {
        QImage image(size, format);
        image.fill(QColor(200, 90, 40, 128));
        image.save(path(name));
        return path(name);
    };
    TDifferenceInfo photo;
    photo.caption = "Photo";
    photo.image1 = picture("p1.jpg", {400, 300}, QImage::Format_RGB32);
    photo.image2 = picture("p2.png", {400, 300}, QImage::Format_ARGB32);
    photo.addDifference({10, 10, 60, 50});
    TDifferenceInfo drawing;
    drawing.caption = "Drawing";
    drawing.image1 = picture("d1.png", {120, 90}, QImage::Format_Grayscale8);
    drawing.image2 = picture("d2.png", {120, 90}, QImage::Format_RGB32);
    drawing.addDifference({5, 5, 20, 20});
    TDifferenceInfoPool pool;
    pool.put(&photo);
    pool.put(&drawing);
    GameLook look;
    look.welcomeTitle = picture("title.jpg", {240, 80}, QImage::Format_RGB32);
    ProjectSettings package;
    package.applicationIcon = picture("icon.png", {300, 100}, QImage::Format_ARGB32);

    QStringList lines;
    TFindDifferencePublish publisher(pool, look, package,
                                     [&](const QString& line) { lines << line; });
    TPublishInfo& info = publisher.publishInfo();
    info.appName = "Spot \"it\" & mehr\\ \u00e9t\u00e9";
    info.packagePrefix = "com.my company";
    info.packageName = "spotit";
    info.format = TPackageFormat::Web;
    info.compactPictures = true;
    info.destPath = path("out/spot it.zip");
    ASSERT_EQ(publisher.PublishApplication(0, {}), info.destPath);
    EXPECT_FALSE(QFileInfo::exists(publisher.workFolder()));
    EXPECT_FALSE(lines.isEmpty());

    const auto entries = readZip(info.destPath);
    expectWebGame(entries, info.appName);
    EXPECT_EQ(entries.at("pairs1_image1.jpg"), quarmel::test::readFile(photo.image1));
    for (const char* converted : {"pairs1_image2.jpg", "pairs2_image1.jpg", "pairs2_image2.jpg"})
        EXPECT_EQ(QImage::fromData(entries.at(converted), "JPEG").isNull(), false) << converted;
    EXPECT_EQ(QImage::fromData(entries.at("res/drawable-mdpi/flag.png"), "PNG").size(),
              QSize(240, 80));
    // The wide icon fits the square, its rest transparent.
    const QImage icon = QImage::fromData(entries.at("icon-192.png"), "PNG");
    EXPECT_EQ(icon.pixelColor(96, 0).alpha(), 0);
    EXPECT_GT(icon.pixelColor(96, 96).alpha(), 0);
    EXPECT_TRUE(entries.at("images.xml").contains("member1=\"pairs1_image1.jpg\""));
}
