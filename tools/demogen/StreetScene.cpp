// A town street: a row of houses with shops, a pavement with a tree and a traffic light, and
// a road with a car and a zebra crossing.

#include "Painting.h"
#include "Scene.h"

namespace quarmel::demo {

namespace {

// The sky stops at 430, where the pavement starts and every house ends.
void sky(QPainter& p) {
    p.fillRect(QRectF(0, 0, 800, 430),
               Vertical(0, 430, QColor(140, 196, 240), QColor(232, 243, 251)));
    Cloud(p, QPointF(150, 60), 140, 5);
    Cloud(p, QPointF(560, 40), 120, 4);
}

// The area is split into columns × rows cells, and each pane is inset by 22% of the cell width and
// 18% of its height on every side. For the green house, 200 × 180 in 3 × 3 gives cells of about
// 66.7 × 60 and panes of about 37 × 38, with a 3 px frame, a centre bar and a sill 2 px below.
void windows(QPainter& p, const QRectF& area, int columns, int rows, const QColor& frame) {
    const qreal width = area.width() / columns, height = area.height() / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRectF cell(area.left() + column * width, area.top() + row * height, width,
                              height);
            const QRectF pane =
                cell.adjusted(width * 0.22, height * 0.18, -width * 0.22, -height * 0.18);
            p.fillRect(pane.adjusted(-3, -3, 3, 3), frame);
            p.fillRect(pane, Vertical(pane.top(), pane.bottom(), QColor(170, 210, 240),
                                      QColor(90, 130, 170)));
            p.setPen(QPen(frame, 2));
            p.drawLine(QPointF(pane.center().x(), pane.top()),
                       QPointF(pane.center().x(), pane.bottom()));
            p.fillRect(QRectF(pane.left() - 5, pane.bottom() + 2, pane.width() + 10, 4),
                       frame.darker(115));
        }
}

void bricks(QPainter& p, const QRectF& wall, const QColor& mortar) {
    p.setPen(QPen(mortar, 1));
    // Courses come every 12 px while their top is inside the wall. Vertical joints every 28 px
    // shift by 14 on odd rows for a running bond, and std::min stops the last course's joints at
    // the wall bottom.
    for (int row = 0; wall.top() + row * 12 < wall.bottom(); ++row) {
        const qreal y = wall.top() + row * 12;
        p.drawLine(QPointF(wall.left(), y), QPointF(wall.right(), y));
        for (qreal x = wall.left() + (row % 2) * 14; x < wall.right(); x += 28)
            p.drawLine(QPointF(x, y), QPointF(x, std::min(y + 12, wall.bottom())));
    }
}

void door(QPainter& p, QPointF bottomLeft, const QColor& colour) {
    // The door is 40 by 70 and stands on bottomLeft. Its light surround reaches 4 px past the
    // sides and top but not below, where it meets the pavement.
    const QRectF shape(bottomLeft - QPointF(0, 70), QSizeF(40, 70));
    p.fillRect(shape.adjusted(-4, -4, 4, 0), QColor(240, 236, 226));
    p.fillRect(shape,
               Vertical(shape.top(), shape.bottom(), colour.lighter(115), colour.darker(115)));
    FillEllipse(p, shape.center() + QPointF(13, 4), 2.5, 2.5, QColor(230, 200, 90));
}

void shopWindow(QPainter& p, const QRectF& glass) {
    // A 5 px dark frame; the translucent white stroke across the upper-left corner is a glint.
    p.fillRect(glass.adjusted(-5, -5, 5, 5), QColor(60, 60, 66));
    p.fillRect(glass,
               Vertical(glass.top(), glass.bottom(), QColor(200, 226, 240), QColor(130, 160, 180)));
    p.setPen(QPen(QColor(255, 255, 255, 120), 6));
    p.drawLine(glass.topLeft() + QPointF(12, 30), glass.topLeft() + QPointF(40, 6));
}

// The fields follow the order of the brace initialisers in buildings().
struct Building {
    QRectF wall;
    QColor light, dark; // the wall's colours, from top to bottom
    QColor roofEdge;
    QRectF upperFloors; // where the windows are
    int columns, rows;
    QColor windowFrames;
    qreal doorLeft;
    QColor doorColour;
    QRectF shop;
    // A default QColor is invalid, so building() skips the bricks for any house that leaves this
    // out.
    QColor mortar = {}; // the joints of a brick wall; none for a plain one
};

// Order: wall, bricks, a roof edge overhanging 4 px on each side from 10 px above the wall top,
// windows, door on the wall's bottom edge, shop window.
void building(QPainter& p, const Building& house) {
    p.fillRect(house.wall,
               Vertical(house.wall.top(), house.wall.bottom(), house.light, house.dark));
    if (house.mortar.isValid())
        bricks(p, house.wall, house.mortar);
    p.fillRect(QRectF(house.wall.left() - 4, house.wall.top() - 10, house.wall.width() + 8, 12),
               house.roofEdge);
    windows(p, house.upperFloors, house.columns, house.rows, house.windowFrames);
    door(p, QPointF(house.doorLeft, house.wall.bottom()), house.doorColour);
    shopWindow(p, house.shop);
}

// Four houses abut across the full width at x 0–190, 190–400, 400–600 and 600–800, and all their
// bottoms come to 430 (90 + 340, 140 + 290, 60 + 370, 120 + 310). Only the first gives a mortar
// colour and gets bricks; its light and dark are equal, so its wall is flat.
void buildings(QPainter& p) {
    // clang-format off
    const Building houses[] = {
        {{0, 90, 190, 340}, QColor(178, 84, 62), QColor(178, 84, 62), QColor(120, 56, 42),
         {0, 110, 190, 210}, 3, 3, QColor(240, 236, 226), 30, QColor(40, 80, 60), {90, 350, 80, 60},
         QColor(150, 66, 48)},
        {{190, 140, 210, 290}, QColor(236, 214, 170), QColor(214, 190, 146), QColor(160, 130, 100),
         {190, 150, 210, 160}, 3, 2, QColor(255, 255, 255), 338, QColor(140, 60, 40), {206, 370, 110, 50}},
        {{400, 60, 200, 370}, QColor(134, 150, 172), QColor(110, 124, 146), QColor(80, 90, 110),
         {400, 76, 200, 250}, 3, 4, QColor(230, 230, 236), 420, QColor(60, 60, 70), {470, 360, 110, 56}},
        {{600, 120, 200, 310}, QColor(150, 184, 146), QColor(120, 156, 118), QColor(80, 110, 80),
         {600, 136, 200, 180}, 3, 3, QColor(250, 250, 246), 740, QColor(120, 70, 120), {616, 360, 100, 56}},
    };
    // clang-format on
    for (const Building& house : houses)
        building(p, house);
}

// Pavement from 430 to 470, with slab joints slanting 12 px left from top to bottom, a kerb from
// 468 to 476, then road to the bottom edge. Lane dashes at 536 start at x 220 and repeat every 90
// px, seven in all.
void pavementAndRoad(QPainter& p) {
    p.fillRect(QRectF(0, 430, 800, 40),
               Vertical(430, 470, QColor(200, 198, 192), QColor(176, 174, 168)));
    p.setPen(QPen(QColor(150, 148, 142), 1));
    for (int x = 0; x < 800; x += 40)
        p.drawLine(x, 430, x - 12, 470);
    p.drawLine(0, 450, 800, 450);
    p.fillRect(QRectF(0, 468, 800, 8), QColor(120, 118, 114));
    p.fillRect(QRectF(0, 476, 800, 124),
               Vertical(476, 600, QColor(84, 86, 92), QColor(56, 58, 62)));
    for (int x = 220; x < 800; x += 90)
        p.fillRect(QRectF(x, 536, 50, 6), QColor(240, 236, 200));
}

// The trunk runs up into the crown and down to a grate at 446. The fixed seed 21 gives the same
// crown in every render.
void streetTree(QPainter& p) {
    p.fillRect(QRectF(548, 300, 14, 150),
               Horizontal(548, 562, QColor(120, 84, 52), QColor(76, 50, 30)));
    p.fillRect(QRectF(530, 446, 50, 10), QColor(110, 100, 90));
    LeafyCrown(p, QPointF(555, 280), 70, QColor(90, 160, 80), 21);
}

// The post runs from 240 to 458 with a foot, a glowing lantern narrowing upward to 216, and a
// triangular cap peaking at 204.
void streetLamp(QPainter& p, qreal x) {
    p.fillRect(QRectF(x - 4, 240, 8, 218),
               Horizontal(x - 4, x + 4, QColor(70, 74, 80), QColor(40, 42, 46)));
    p.fillRect(QRectF(x - 10, 452, 20, 8), QColor(40, 42, 46));
    FillPolygon(p, {{x - 14, 240}, {x + 14, 240}, {x + 8, 216}, {x - 8, 216}},
                QColor(250, 240, 180), QPen(QColor(40, 42, 46), 3));
    FillPolygon(p, {{x - 18, 216}, {x + 18, 216}, {x, 204}}, QColor(40, 42, 46));
}

void crossing(QPainter& p, bool withLastStripe) {
    // Each stripe is 16 px wide at 480 and 22 px at 598, and its bottom steps 34 px against 26 at
    // the top, so the stripes fan out towards the viewer. Without the last stripe the loop stops
    // after five and leaves out the one whose top spans 170–186.
    for (int stripe = 0; stripe < (withLastStripe ? 6 : 5); ++stripe)
        FillPolygon(p,
                    {{40.0 + stripe * 26, 480},
                     {56.0 + stripe * 26, 480},
                     {40.0 + stripe * 34 + 30, 598},
                     {40.0 + stripe * 34 + 8, 598}},
                    QColor(236, 236, 230));
}

void car(QPainter& p, const QColor& paint) {
    // The shadow goes first so the body covers it. The outline climbs from the rear at x 290 over
    // the roof at 472 to the front at 514, and closeSubpath returns along 560.
    FillEllipse(p, QPointF(400, 572), 120, 10, QColor(0, 0, 0, 70));
    QPainterPath body(QPointF(290, 560));
    body.lineTo(290, 528);
    body.quadTo(292, 512, 320, 508);
    body.lineTo(350, 506);
    body.quadTo(370, 474, 400, 472);
    body.lineTo(450, 472);
    body.quadTo(474, 474, 490, 504);
    body.quadTo(516, 508, 514, 530);
    body.lineTo(514, 560);
    body.closeSubpath();
    Fill(p, body, Vertical(472, 560, paint.lighter(125), paint.darker(120)),
         QPen(paint.darker(160), 2));
    FillPolygon(p, {{362, 506}, {402, 506}, {402, 480}, {388, 480}}, QColor(190, 220, 240));
    FillPolygon(p, {{410, 506}, {480, 506}, {462, 480}, {410, 480}}, QColor(190, 220, 240));
    // The headlight is on the right end and the tail light on the left, so the car faces right;
    // the wheels, centred on 560, hang below the body.
    p.fillRect(QRectF(500, 516, 12, 8), QColor(255, 240, 180)); // headlight
    p.fillRect(QRectF(290, 516, 8, 10), QColor(220, 40, 40));   // tail light
    for (const qreal x : {336.0, 470.0}) {
        FillEllipse(p, QPointF(x, 560), 20, 20, QColor(30, 30, 32));
        FillEllipse(p, QPointF(x, 560), 9, 9, QColor(190, 190, 196));
    }
}

void trafficLight(QPainter& p, bool green) {
    // The pole goes first and the box (230–326) covers its top. Lamps are 28 px apart: the red top
    // is lit unless green, the green bottom is lit when green, and the middle is always dark.
    p.fillRect(QRectF(716, 300, 8, 160), QColor(50, 52, 56));
    QPainterPath box;
    box.addRoundedRect(QRectF(700, 230, 40, 96), 8, 8);
    Fill(p, box, QColor(40, 42, 46));
    const QColor dark(70, 70, 70);
    FillEllipse(p, QPointF(720, 250), 11, 11, green ? dark : QColor(240, 50, 40));
    FillEllipse(p, QPointF(720, 278), 11, 11, dark);
    FillEllipse(p, QPointF(720, 306), 11, 11, green ? QColor(60, 220, 90) : dark);
}

// Cap, barrel from 434 to 464, outlet bar and foot, in shades of one red.
void hydrant(QPainter& p) {
    const QColor red(210, 40, 36);
    FillEllipse(p, QPointF(140, 434), 12, 10, red.darker(110));
    p.fillRect(QRectF(128, 434, 24, 30), Horizontal(128, 152, red.lighter(120), red.darker(130)));
    p.fillRect(QRectF(120, 442, 40, 8), red.darker(120));
    p.fillRect(QRectF(124, 462, 32, 6), red.darker(140));
}

// The tree and lamp come after the buildings and pavement so they stand in front of them.
void background(QPainter& p) {
    sky(p);
    buildings(p);
    pavementAndRoad(p);
    streetTree(p);
    streetLamp(p, 646);
}

} // namespace

// Pictures street_left.jpg and street_right.jpg. Each detail gets right false for the left
// picture; the traffic light reads it as green, and the crossing gets its negation, so the left
// has six stripes and the right five.
Scene StreetScene() {
    return {
        "street",
        "Street",
        background,
        {
            [](QPainter& p, bool right) { trafficLight(p, right); }, // red turns green
            [](QPainter& p, bool right) { crossing(p, !right); },    // a stripe is gone
            [](QPainter& p, bool right) {                            // the car is repainted
                car(p, right ? QColor(220, 180, 40) : QColor(40, 100, 190));
            },
            [](QPainter& p, bool right) { // the bakery's awning changes colour
                // Eight trapezoids span x 200–400 over the second house, above its shop window.
                // Each is 25 px wide at the top and flares 4 px on each side at the bottom,
                // overlapping its neighbours; even ones take the changing colour, odd ones stay
                // cream.
                const QColor stripe = right ? QColor(40, 150, 90) : QColor(200, 50, 50);
                for (int i = 0; i < 8; ++i)
                    FillPolygon(p,
                                {{200.0 + i * 25, 330},
                                 {225.0 + i * 25, 330},
                                 {229.0 + i * 25, 358},
                                 {196.0 + i * 25, 358}},
                                i % 2 ? QColor(250, 248, 240) : stripe);
            },
            [](QPainter& p, bool right) { // a plant stands on a window sill
                if (!right)
                    return;
                // The pot (x 758–774) ends at 188, on the sill of the green house's top-right
                // window (pane about 748–785, sill about 187–191). Five leaves 5 px apart rise to
                // 162 in the middle and 168 at the ends.
                p.fillRect(QRectF(758, 176, 16, 12), QColor(200, 110, 70));
                for (int leaf = -2; leaf <= 2; ++leaf)
                    FillEllipse(p, QPointF(766 + leaf * 5, 168 - (2 - std::abs(leaf)) * 3), 5, 8,
                                QColor(60, 150, 60));
            },
            [](QPainter& p, bool right) { // the fire hydrant is gone
                // The hydrant is drawn on the pavement only in the left picture.
                if (!right)
                    hydrant(p);
            },
        },
    };
}

} // namespace quarmel::demo
