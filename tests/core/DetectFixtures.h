#pragma once

// Small picture pairs with painted differences, for the difference detector and the tools
// that run it.

#include "model/DifferenceInfo.h"
#include "model/ProjectFile.h"
#include "publish/PictureCodec.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace quarmel::test {

// A busy background: diagonal colour bands crossed by a fine checker, so that lossy saving
// leaves noise everywhere.
inline QImage BusyScene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int band = ((x + y) / 9) % 6 * 30;
            const int checker = ((x / 2 + y / 2) % 2) * 24;
            image.setPixel(x, y, qRgb(90 + band / 2 + checker, 120 + checker, 200 - band));
        }
    return image;
}

// A photo-like scene: a soft colour gradient with a fine grain, and a patch of fine stripes.
inline QImage GrainyScene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(11)) - 5;
            image.setPixel(x, y,
                           qRgb(std::clamp(80 + x * 100 / width + grain, 0, 255),
                                std::clamp(150 - y * 60 / height + grain, 0, 255),
                                std::clamp(120 + grain, 0, 255)));
        }
    QPainter painter(&image);
    for (int x = 0; x < width / 4; x += 6)
        painter.fillRect(x, height / 2, 3, height / 4, QColor(60, 70, 60));
    return image;
}

// The scene with each rectangle painted a solid colour of its own.
inline QImage Painted(QImage image, const std::vector<Rect>& places) {
    QPainter painter(&image);
    int hue = 0;
    for (const Rect& place : places) {
        painter.fillRect(
            QRect(QPoint(place.Left, place.Top), QPoint(place.Right - 1, place.Bottom - 1)),
            QColor::fromHsv(hue, 255, 230));
        hue = (hue + 67) % 360;
    }
    return image;
}

// A pair of the busy scene and the scene with places painted, saved as folder + name_1.png and
// name_2.png, with marks.
inline TDifferenceInfo SavedPair(const QString& folder, const QString& name,
                                 const std::vector<Rect>& places, const std::vector<Rect>& marks) {
    const QImage scene = BusyScene(200, 150);
    TDifferenceInfo pair;
    pair.caption = name;
    pair.image1 = folder + name + "_1.png";
    pair.image2 = folder + name + "_2.png";
    EncodePicture(PictureFromImage(scene), pair.image1);
    EncodePicture(PictureFromImage(Painted(scene, places)), pair.image2);
    for (const Rect& mark : marks)
        pair.addDifference(mark);
    return pair;
}

// A project file of the pairs, with default settings.
inline void SaveProject(const QString& path, const std::vector<TDifferenceInfo>& pairs) {
    TDifferenceInfoList list;
    for (const TDifferenceInfo& pair : pairs)
        list.push_back(&pair);
    WriteProjectFile(path, ProjectSettings{}, list);
}

} // namespace quarmel::test
