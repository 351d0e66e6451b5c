// Draws the demo project: three picture pairs and demo.xml marking their differences.
// Usage: quarmel_demogen FOLDER

#include "Scene.h"
#include "model/ProjectFile.h"
#include "publish/PictureCodec.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QImage>
#include <cstdio>

using namespace quarmel;
using namespace quarmel::demo;

namespace {

// How far a mark reaches beyond the pixels a detail changes.
constexpr int MarkMargin = 6;

QImage render(const Scene& scene, const std::vector<bool>& right) {
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.background(painter);
    for (size_t i = 0; i < scene.details.size(); ++i)
        scene.details[i](painter, right[i]);
    return image;
}

// The pixels in which two pictures differ, as a rectangle widened by the margin.
QRect changedArea(const QImage& a, const QImage& b) {
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area.adjusted(-MarkMargin, -MarkMargin, MarkMargin, MarkMargin) & a.rect();
}

// Each detail is marked where it alone changes the left picture.
void markDifferences(const Scene& scene, const QImage& left, TDifferenceInfo& pair) {
    for (size_t i = 0; i < scene.details.size(); ++i) {
        std::vector<bool> onlyThis(scene.details.size(), false);
        onlyThis[i] = true;
        const QRect area = changedArea(left, render(scene, onlyThis));
        if (area.isEmpty())
            throw Error(
                QStringLiteral("detail %1 of %2 changes nothing").arg(i).arg(scene.caption));
        pair.addDifference(
            {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
}

// The stored paths name no file, so the project finds its pictures beside itself wherever the
// demo folder is installed.
TDifferenceInfo writePair(const Scene& scene, const QString& folder) {
    const QImage left = render(scene, std::vector<bool>(scene.details.size(), false));
    const QImage right = render(scene, std::vector<bool>(scene.details.size(), true));
    TDifferenceInfo pair;
    pair.caption = scene.caption;
    pair.image1 = "/demo/" + scene.fileStem + "_left.jpg";
    pair.image2 = "/demo/" + scene.fileStem + "_right.jpg";
    markDifferences(scene, left, pair);
    EncodePicture(PictureFromImage(left), folder + ExtractFileName(pair.image1));
    EncodePicture(PictureFromImage(right), folder + ExtractFileName(pair.image2));
    return pair;
}

ProjectSettings demoSettings() {
    ProjectSettings settings;
    settings.ApplicationName = "Demo game";
    settings.VersionCode = 1;
    settings.VersionName = "1.0";
    settings.packageName = "demogame";
    settings.PackagePrefix = "com.kitzo.finddifference";
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "Usage: %s FOLDER\nDraws the demo pictures and demo.xml into FOLDER.\n",
                     argv[0]);
        return 2;
    }
    try {
        const QString folder = IncludePathDelimiter(QString::fromLocal8Bit(argv[1]));
        QDir().mkpath(folder);
        std::vector<TDifferenceInfo> pairs;
        for (const Scene& scene : {LivingRoomScene(), GardenScene(), StreetScene()})
            pairs.push_back(writePair(scene, folder));
        TDifferenceInfoList list;
        for (const TDifferenceInfo& pair : pairs)
            list.push_back(&pair);
        WriteProjectFile(folder + "demo.xml", demoSettings(), list);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
