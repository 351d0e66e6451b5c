// Publishes generated 100-pair projects, one of drawn pictures and one of noisy photo-like
// pictures (1024x768 JPEGs at quality 90), with both picture settings, again after one mark
// changed (from the picture cache), as an App Bundle (its modules' sizes), and once stopped,
// and prints beside our times, in the same run: the same work done by hand with standard tools
// (ImageMagick's convert to PNG, zip, jarsigner, zipalign) and the floor of the picture stage
// (decoding plus the fastest PNG encoding whose files stay within 2% of libpng's defaults, on every
// core). The photo project is also published as a web game, whose zip is weighed against its
// JPEGs; the demo's web zip is weighed first.
#include "BenchSupport.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "publish/AppBundle.h"
#include "publish/CancelFlag.h"
#include "publish/FindDifferencePublish.h"
#include "publish/PictureCodec.h"
#include "tools/JavaRuntime.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <png.h>
#include <sys/resource.h>
#include <thread>
#include <zip.h>
#include <zlib.h>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

constexpr int PairCount = 100;
const QSize PictureSize(1024, 768);
const QString Password = QStringLiteral("bench password");

// Converts the timer's nanoseconds to seconds; for example, 2,500,000,000 ns gives 2.5.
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

// The pool holds pointers into pairs, so pairs must not grow or move once the pool is filled.
// Changes made through pairs, like the extra mark in benchProject, reach the pool.
struct Project {
    QString name;
    QString folder;
    std::vector<TDifferenceInfo> pairs;
    TDifferenceInfoPool pool;
};

// Every pair is pushed before any pointer goes into the pool, because a push_back could reallocate
// the vector and leave earlier pointers dangling. Seeding with n draws the same pictures on every
// run. For n = 1 the red block covers x 101 to 161 and y 200 to 240, which is exactly the marked
// difference.
void makePairs(Project& project, bool photos) {
    QDir().mkpath(project.folder);
    for (int n = 1; n <= PairCount; ++n) {
        const auto seed = static_cast<quint32>(n);
        QImage left = photos ? DrawPhoto(PictureSize, seed) : DrawScene(PictureSize, seed);
        QImage right = left;
        QPainter(&right).fillRect(100 + n, 200, 60, 40, Qt::red);
        TDifferenceInfo pair;
        pair.caption = QStringLiteral("Pair %1").arg(n);
        pair.image1 = project.folder + QStringLiteral("left%1.jpg").arg(n);
        pair.image2 = project.folder + QStringLiteral("right%1.jpg").arg(n);
        left.save(pair.image1, "JPEG", 90);
        right.save(pair.image2, "JPEG", 90);
        pair.addDifference({100 + n, 200, 160 + n, 240});
        project.pairs.push_back(pair);
    }
    for (const TDifferenceInfo& pair : project.pairs)
        project.pool.put(&pair);
}

// Two paths per pair, left then right. byHand relies on this order to name its outputs.
QStringList sourcePictures(const Project& project) {
    QStringList pictures;
    for (const TDifferenceInfo& pair : project.pairs)
        pictures << pair.image1 << pair.image2;
    return pictures;
}

struct PublishFigures {
    double total = 0;
    double pictures = 0;
    double pack = 0;
    double signAndAlign = 0;
    qint64 bytes = 0;
    double peakMiB = 0;
    double toolPeakMiB = 0; // the largest tool the publish ran
};

// The largest resident size of a program this one has waited for.
double childPeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Each progress line is recorded with the seconds since timer started, and the stages are
// differences between these marks. A line that never came counts as 0, because operator[] inserts
// a zero. The keystore and Password are the ones main creates in work.
PublishFigures publish(const Project& project, const QString& work, bool compact,
                       const QString& dest, const TCancelFlag* stop = nullptr) {
    std::map<QString, double> marks;
    QElapsedTimer timer;
    // The template's own look.
    TFindDifferencePublish publisher(project.pool, GameLook(), ProjectSettings(),
                                     [&](const QString& line) { marks[line] = seconds(timer); });
    TPublishInfo& info = publisher.publishInfo();
    info = {work + "bench.jks", Password, "bench", Password, "Bench", dest,
            "com.example",      "bench",  1,       "1.0"};
    info.compactPictures = compact;
    info.format = FormatOfPath(dest);
    info.aapt2 = FindAapt2(QString());
    publisher.setCancelFlag(stop);
    timer.start();
    publisher.PublishApplication(0, QString());
    PublishFigures figures;
    figures.total = seconds(timer);
    // The picture stage runs from the "writing content" mark to the "content written" mark.
    // Packing runs from "packing" to "signing", and sign and align run from "aligning" to the end.
    figures.pictures = marks[LangText(Text::ProgressContentWritten)] -
                       marks[LangText(Text::ProgressWritingContent)];
    figures.pack = marks[LangText(Text::ProgressSigning, info.storeFile)] -
                   marks[LangText(Text::ProgressPacking)];
    figures.signAndAlign = figures.total - marks[LangText(Text::ProgressAligning)];
    figures.bytes = QFileInfo(dest).size();
    figures.peakMiB = PeakMemoryMiB();
    figures.toolPeakMiB = childPeakMiB();
    return figures;
}

// The seconds from a stop asked for, once the publish is well under way, to its end.
double stopTime(const Project& project, const QString& work, const QString& dest) {
    TCancelFlag stop;
    QElapsedTimer stopped;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        stopped.start();
        stop.cancel();
    });
    try {
        publish(project, work, false, dest, &stop);
    } catch (const Error&) {
        return seconds(stopped);
    }
    return -1; // finished before the stop
}

// The compressed sizes of the bundle's modules: base/ and each asset pack.
std::map<QString, qint64> moduleSizes(const QString& bundle) {
    std::map<QString, qint64> sizes;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(bundle).constData(), ZIP_RDONLY, &error);
    for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        const QString name = QString::fromUtf8(stat.name);
        if (name.contains(u'/'))
            sizes[name.section(u'/', 0, 0)] += static_cast<qint64>(stat.comp_size);
    }
    if (archive)
        zip_discard(archive);
    return sizes;
}

// ImageMagick itself (a wrapper earlier in the path would add its own start-up time).
QString imageMagick() {
    // Only /usr/bin is searched. If nothing is found there, the bare name is resolved through
    // PATH.
    const QString system = QStandardPaths::findExecutable("convert", {"/usr/bin"});
    return system.isEmpty() ? QStringLiteral("convert") : system;
}

// Our package's content with every pair picture made by convert, zipped, signed with
// jarsigner and aligned with zipalign; returns the seconds of those four steps.
double byHand(const Project& project, const QString& work, const QString& ourPackage) {
    // Our package is unpacked without META-INF, its old signature, and without assets/pairs*, its
    // pictures. The clock starts only after the unzip, so that step is not counted.
    const QString content = work + project.name + "-by-hand/";
    QDir().mkpath(content);
    timed("unzip", {"-q", ourPackage, "-x", "META-INF/*", "assets/pairs*", "-d", content});
    const QString convert = imageMagick();
    QElapsedTimer timer;
    timer.start();
    int n = 0;
    for (const QString& source : sourcePictures(project)) {
        // n runs over the sources two per pair: n = 0 gives pairs1_image1, n = 1 gives
        // pairs1_image2, n = 2 gives pairs2_image1.
        const QString dest =
            QStringLiteral("assets/pairs%1_image%2.png").arg(n / 2 + 1).arg(n % 2 + 1);
        timed(convert, {source, content + dest});
        ++n;
    }
    const QString package = work + project.name + "-by-hand.apk";
    // zip runs inside the content folder with ".", so entry names are relative to the package
    // root. -X leaves out extra file attributes.
    timed("zip", {"-r", "-q", "-X", package, "."}, content);
    timed("jarsigner", {"-keystore", work + "bench.jks", "-storepass", Password, "-digestalg",
                        "SHA-256", "-sigalg", "SHA256withRSA", package, "bench"});
    timed("zipalign", {"-f", "4", package, work + project.name + "-by-hand-aligned.apk"});
    return seconds(timer);
}

// A PNG encoding with libpng at the given settings (a negative one keeps the default);
// returns the file's size. Opaque pictures only, as the JPEGs decode.
struct PngSettings {
    const char* name;
    int level;
    int strategy;
    int filters;
};

// libpng's write callback appends every chunk to the vector passed as the io pointer, so nothing
// touches the disk.
void appendPng(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Rows are read 4 bytes a pixel (picture.width * 4 a row). png_set_filler with PNG_FILLER_AFTER
// drops the fourth byte, so each RGB pixel is written in 3 bytes. Only the byte count is kept.
size_t encodePng(const Picture& picture, const PngSettings& settings) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, nullptr);
    if (settings.level >= 0)
        png_set_compression_level(png, settings.level);
    if (settings.strategy >= 0)
        png_set_compression_strategy(png, settings.strategy);
    if (settings.filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgba.data() + static_cast<size_t>(y) * picture.width * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

// The defaults must come first: fastestWithin2Percent takes the first candidate's total size as
// the base for every growth figure.
const PngSettings Candidates[] = {
    {"libpng defaults", -1, -1, -1},
    {"level 1, RLE, Paeth", 1, Z_RLE, PNG_FILTER_PAETH},
    {"level 1, RLE, Up", 1, Z_RLE, PNG_FILTER_UP},
    {"level 1, RLE, all filters", 1, Z_RLE, -1},
    {"level 1, Paeth", 1, Z_DEFAULT_STRATEGY, PNG_FILTER_PAETH},
    {"level 3, Paeth", 3, Z_DEFAULT_STRATEGY, PNG_FILTER_PAETH},
};

// The fastest candidate whose files stay within 2% of the defaults, on every twentieth
// picture.
const PngSettings& fastestWithin2Percent(const QStringList& sources) {
    // Every twentieth source is sampled, i = 0, 20, 40 and so on, so 200 pictures give 10.
    std::vector<Picture> sample;
    for (qsizetype i = 0; i < sources.size(); i += 20)
        sample.push_back(DecodePicture(sources.at(i)));
    const PngSettings* best = &Candidates[0];
    double bestTime = 0;
    size_t defaultBytes = 0;
    for (const PngSettings& candidate : Candidates) {
        QElapsedTimer timer;
        timer.start();
        size_t bytes = 0;
        for (const Picture& picture : sample)
            bytes += encodePng(picture, candidate);
        const double time = seconds(timer);
        if (!defaultBytes)
            defaultBytes = bytes;
        // Growth is the size against the defaults in percent. For example, 102 bytes against 100
        // gives 2.0 and still qualifies, while 103 does not.
        const double growth = 100.0 * static_cast<double>(bytes) / defaultBytes - 100;
        Out() << QStringLiteral("  %1 %2 ms a picture, %3% larger")
                     .arg(candidate.name, -28)
                     .arg(time * 1000 / sample.size(), 6, 'f', 0)
                     .arg(growth, 5, 'f', 1)
              << Qt::endl;
        // The defaults stand first. The first other candidate within 2% replaces them whatever its
        // time, and after that only a faster candidate within 2% wins.
        if (growth <= 2 && (best == &Candidates[0] || time < bestTime)) {
            best = &candidate;
            bestTime = time;
        }
    }
    return *best;
}

// Decoding and encoding every picture in memory, on every core, nothing else.
double pictureFloor(const QStringList& sources, const PngSettings& settings) {
    // Workers claim indexes from the shared atomic counter until it passes the end, so each
    // picture is coded once. hardware_concurrency may report 0, hence the floor of one thread.
    std::atomic<int> next = 0;
    QElapsedTimer timer;
    timer.start();
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            workers.emplace_back([&] {
                for (int i = next++; i < sources.size(); i = next++)
                    encodePng(DecodePicture(sources.at(i)), settings);
            });
    }
    return seconds(timer);
}

// Bytes are shown as binary mebibytes with one decimal; 1,572,864 bytes gives "1.5 MiB".
QString mib(qint64 bytes) {
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + " MiB";
}

void benchProject(Project& project, bool photos, const QString& work) {
    Out() << Qt::endl
          << "== " << PairCount << " pairs of " << PictureSize.width() << "x"
          << PictureSize.height() << " " << (photos ? "photo-like" : "drawn")
          << " JPEGs (quality 90)" << Qt::endl;
    makePairs(project, photos);
    const QStringList sources = sourcePictures(project);
    qint64 sourceBytes = 0;
    for (const QString& source : sources)
        sourceBytes += QFileInfo(source).size();

    // The order matters. The first publish fills the picture cache, the second, after one more
    // mark, measures reuse of that cache, and the bundle reuses it too. byHand later unpacks this
    // lossless package.
    const QString lossless = work + project.name + "-lossless.apk";
    const PublishFigures png = publish(project, work, false, lossless);
    // The mark is added through pairs and reaches the pool by pointer, so the next publish sees
    // the change without the pool being rebuilt.
    project.pairs.front().addDifference({10, 10, 40, 40}); // one mark more
    const PublishFigures again = publish(project, work, false, lossless);
    const QString bundle = work + project.name + "-lossless.aab";
    const PublishFigures aab = publish(project, work, false, bundle);
    // A cache of its own: the pictures are converted again when the stop comes.
    qputenv("XDG_CACHE_HOME", (work + project.name + "-stop-cache").toUtf8());
    const double stop = stopTime(project, work, work + project.name + "-stopped.apk");
    // This restores the cache folder main set, since work is home plus a slash.
    qputenv("XDG_CACHE_HOME", (work + ".cache").toUtf8());
    const PublishFigures jpeg = publish(project, work, true, work + project.name + "-compact.apk");
    const PublishFigures web = publish(project, work, true, work + project.name + "-web.zip");
    const double hand = byHand(project, work, lossless);
    Out() << "PNG encodings of every twentieth picture:" << Qt::endl;
    const PngSettings& fastest = fastestWithin2Percent(sources);
    const double floor = pictureFloor(sources, fastest);

    const auto row = [](const char* what, double time, const QString& note) {
        Out() << QStringLiteral("%1 %2 s  %3").arg(what, -34).arg(time, 7, 'f', 2).arg(note)
              << Qt::endl;
    };
    // Ratios take doubles, so the byte counts for the web zip are converted. For example, 10 s
    // against 50 s by hand gives "0.20", within the 0.25 goal.
    const auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2); };
    row("publish, lossless (PNG)", png.total,
        "package " + mib(png.bytes) + ", peak memory " + QString::number(png.peakMiB, 'f', 0) +
            " MiB, " + ratio(png.total, hand) + " x by hand (goal <= 0.25)");
    row("  picture stage", png.pictures, ratio(png.pictures, floor) + " x the floor (goal <= 1.2)");
    row("  pack", png.pack, {});
    row("  sign and align", png.signAndAlign, {});
    row("  peak memory (MiB): publisher, largest tool", png.peakMiB,
        QString::number(png.toolPeakMiB, 'f', 0) + " -> together at most " +
            QString::number(png.peakMiB + png.toolPeakMiB, 'f', 0) + " (goal < 400)");
    Out() << "  passes over the package's bytes: pack 1, align 1, sign 2 (write, digest), "
             "signer's copy back 1, copy to the destination 1"
          << Qt::endl;
    row("publish again, one mark changed", again.total,
        ratio(again.total, png.total) + " x the first (goal <= 0.15)");
    row("publish stopped after 2 s: stop took", stop, "(goal <= 1)");
    QString modules;
    // Modules print in the map's key order, each with its compressed size.
    for (const auto& [module, bytes] : moduleSizes(bundle))
        modules += module + ' ' + mib(bytes) + "  ";
    row("bundle, lossless (PNG)", aab.total, modules);
    row("publish, compact (JPEG)", jpeg.total,
        "package " + mib(jpeg.bytes) + ", " + ratio(jpeg.total, hand) + " x by hand");
    row("  picture stage", jpeg.pictures, ratio(jpeg.pictures, floor) + " x the floor");
    row("publish, web (compact)", web.total,
        "zip " + mib(web.bytes) + ", " + ratio(web.bytes, sourceBytes) +
            " x the source JPEGs (goal <= 1.15), " + ratio(web.total, jpeg.total) +
            " x the compact package's time (goal <= 1)");
    row("by hand: convert, zip, jarsigner, zipalign", hand, {});
    row("floor: decode + encode on all cores", floor, QStringLiteral("with ") + fastest.name);
    Out() << "source JPEGs: " << mib(sourceBytes) << Qt::endl;
}

// The demo project as a web game: the size of its zip.
void benchDemoWebGame(const QString& work) {
    // The pool points into demo.pairs, which lives until the function returns.
    const ProjectData demo = ReadProjectFile(ProgramFolder() + "demo/demo.xml");
    TDifferenceInfoPool pool;
    for (const TDifferenceInfo& pair : demo.pairs)
        pool.put(&pair);
    TFindDifferencePublish publisher(pool, GameLook(), demo.settings);
    TPublishInfo& info = publisher.publishInfo();
    info.appName = demo.settings.ApplicationName;
    info.packagePrefix = demo.settings.PackagePrefix;
    info.packageName = demo.settings.packageName;
    // The format is set directly here, while publish derives it from the destination's path.
    info.format = TPackageFormat::Web;
    info.compactPictures = true;
    info.destPath = work + "demo.zip";
    QElapsedTimer timer;
    timer.start();
    publisher.PublishApplication(0, QString());
    Out() << QStringLiteral("demo as a web game: %1 s, zip %2 (goal < 3 MB)")
                 .arg(seconds(timer), 0, 'f', 2)
                 .arg(QString::number(QFileInfo(info.destPath).size() / 1e6, 'f', 2) + " MB")
          << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // HOME and the cache point into a temporary folder, so the keystore, cache and outputs start
    // empty and are removed at exit.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    SetProgramFolder(
        QFileInfo(QCoreApplication::applicationDirPath() + "/../bin").absoluteFilePath());
    LoadLanguageStrings(LangStrings(), LastLangEntry, QStringLiteral("Language/English.lng"),
                        QStringLiteral("Strings"));
    FindJre();
    const QString work = home.path() + u'/';
    // The key is written to work + "bench.jks", the path that publish and byHand's jarsigner read,
    // so this runs before any publish.
    TKeyTool keys;
    keys.SetKeyPath(work + "bench.jks");
    keys.SetKeyPassword(Password);
    keys.SetCreatorName("Bench");
    keys.CreateKey();
    Out() << "Cores: " << std::thread::hardware_concurrency() << Qt::endl;
    benchDemoWebGame(work);

    // "drawn" or "photos" runs that project alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Any argument other than "drawn" or "photos", or none at all, runs both projects.
    Project drawn{"drawn", work + "drawn/", {}, {}};
    if (only != u"photos")
        benchProject(drawn, false, work);
    Project photos{"photos", work + "photos/", {}, {}};
    if (only != u"drawn")
        benchProject(photos, true, work);
    return 0;
}
