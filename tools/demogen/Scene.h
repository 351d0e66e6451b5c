#pragma once

#include <QPainter>
#include <QString>
#include <functional>
#include <vector>

namespace quarmel::demo {

// The size of every demo picture: a landscape phone screen.
inline constexpr int PictureWidth = 800;
inline constexpr int PictureHeight = 600;

// One thing drawn over the background, differently in the right picture than in the left.
// The marked rectangle is found from the pixels it changes.
using Detail = std::function<void(QPainter&, bool right)>;

// A drawn scene: the background both pictures share and the details that tell them apart.
struct Scene {
    QString fileStem; // the pictures are fileStem + "_left.jpg" and fileStem + "_right.jpg"
    QString caption;
    std::function<void(QPainter&)> background;
    std::vector<Detail> details;
};

Scene LivingRoomScene();
Scene GardenScene();
Scene StreetScene();

} // namespace quarmel::demo
