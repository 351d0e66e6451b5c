// Publishes a generated 100-pair project of 1024x768 JPEG pairs and prints the time of each
// stage, beside the same packing, signing and aligning done with standard tools.
#include "BenchSupport.h"
#include "lang/LangStrings.h"
#include "publish/AppResource.h"
#include "publish/FindDifferencePublish.h"
#include "publish/PackageArchive.h"
#include "settings/User.h"
#include "tools/JarSigner.h"
#include "tools/JavaRuntime.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

constexpr int PairCount = 100;
const QSize PictureSize(1024, 768);
const QString Password = QStringLiteral("bench password");

double seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// Runs a program and returns its wall time in seconds.
double timed(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        Out() << program << " failed: " << process.readAll() << Qt::endl;
    return seconds(timer);
}

double timedCommand(const QString& commandLine, const QByteArray& input = {}) {
    QElapsedTimer timer;
    timer.start();
    RunCommand(commandLine, ToolFolder(), nullptr, input);
    return seconds(timer);
}

std::vector<TDifferenceInfo> makePairs(const QString& folder) {
    std::vector<TDifferenceInfo> pairs;
    for (int n = 1; n <= PairCount; ++n) {
        QImage left = DrawScene(PictureSize, static_cast<quint32>(n));
        QImage right = left;
        QPainter(&right).fillRect(100 + n, 200, 60, 40, Qt::red);
        TDifferenceInfo pair;
        pair.caption = QStringLiteral("Pair %1").arg(n);
        pair.image1 = folder + QStringLiteral("left%1.jpg").arg(n);
        pair.image2 = folder + QStringLiteral("right%1.jpg").arg(n);
        left.save(pair.image1, "JPEG", 90);
        right.save(pair.image2, "JPEG", 90);
        pair.addDifference({100 + n, 200, 160 + n, 240});
        pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    SetProgramFolder(
        QFileInfo(QCoreApplication::applicationDirPath() + "/../bin").absoluteFilePath());
    LoadLanguageStrings(LangStrings(), LastLangEntry, QStringLiteral("Language/English.lng"),
                        QStringLiteral("Strings"));
    FindJre();
    const QString work = home.path() + u'/';

    Out() << "Generating " << PairCount << " pairs of " << PictureSize.width() << "x"
          << PictureSize.height() << " JPEG pictures..." << Qt::endl;
    QDir().mkpath(work + "pictures");
    const std::vector<TDifferenceInfo> pairs = makePairs(work + "pictures/");
    TDifferenceInfoPool pool;
    for (const TDifferenceInfo& pair : pairs)
        pool.put(&pair);
    TKeyTool keys;
    keys.SetKeyPath(work + "bench.jks");
    keys.SetKeyPassword(Password);
    keys.SetCreatorName("Bench");
    keys.CreateKey();

    // The template copy alone, to split the first stage.
    QElapsedTimer copyTimer;
    copyTimer.start();
    TReraZerorazodoDuRazResource().CopyResources(work + "copy/", 1);
    const double templateCopy = seconds(copyTimer);

    std::map<QString, double> marks;
    QElapsedTimer timer;
    TFindDifferencePublish publisher(pool,
                                     [&](const QString& line) { marks[line] = seconds(timer); });
    TPublishInfo& info = publisher.publishInfo();
    info = {work + "bench.jks",     Password,      "bench", Password, "Bench",
            work + "out/Bench.apk", "com.example", "bench", 1,        "1.0"};
    timer.start();
    publisher.PublishApplication(0, QString());
    const double total = seconds(timer);
    const double prepared = marks[LangText(113)];
    const double content = marks[LangText(115)] - marks[LangText(114)];
    const double packed = marks[LangText(110, info.storeFile)] - marks[LangText(109)];
    const double signedAndAligned = total - marks[LangText(111)];

    // Split signing from aligning, and run the standard tools on the same content.
    const QString content_ = work + "content/";
    QDir().mkpath(content_);
    timed("unzip", {"-q", info.destPath, "-x", "META-INF/*", "-d", content_});
    const QString ours = work + "ours.apk";
    PackFolder(content_, ours);
    const double sign = timedCommand(
        JavaToolCommand("JarSigner.jar", TJarSigner::SignArguments(info.storeFile, "bench", ours)),
        ToolSecretInput({{"-storepass", Password}}));
    const double align = timedCommand(TJarSigner().AlignCommand(ours, work + "ours-aligned.apk"));

    const QString standard = work + "standard.apk";
    const double zip = timed("zip", {"-9", "-r", "-q", "-X", standard, "."}, content_);
    const double jarsigner =
        timed("jarsigner", {"-keystore", info.storeFile, "-storepass", Password, "-digestalg",
                            "SHA-256", "-sigalg", "SHA256withRSA", standard, "bench"});
    const double zipalign = timed("zipalign", {"-f", "4", standard, work + "standard-aligned.apk"});

    Out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg("stage", -22)
                 .arg("ours (s)", 10)
                 .arg("standard (s)", 13)
                 .arg("ratio", 7)
          << Qt::endl;
    const auto row = [](const QString& stage, double ourTime, double standardTime) {
        Out() << QStringLiteral("%1 %2").arg(stage, -22).arg(ourTime, 10, 'f', 3);
        if (standardTime > 0)
            Out() << QStringLiteral(" %1 %2")
                         .arg(standardTime, 13, 'f', 3)
                         .arg(ourTime / standardTime, 7, 'f', 2);
        Out() << Qt::endl;
    };
    row("template copy", templateCopy, 0);
    row("manifest", prepared - templateCopy, 0);
    row("pictures and content", content, 0);
    row("pack", packed, zip);
    row("sign", sign, jarsigner);
    row("align", align, zipalign);
    row("sign and align (run)", signedAndAligned, 0);
    row("total", total, 0);
    Out() << "package: " << QFileInfo(info.destPath).size() / 1024
          << " KiB; zip -9: " << QFileInfo(standard).size() / 1024 << " KiB; peak memory "
          << PeakMemoryMiB() << " MiB" << Qt::endl;
    return 0;
}
