// A living room: a sofa under a painting, a window with curtains, a clock, a lamp, a plant.

#include "Painting.h"
#include "Scene.h"

namespace quarmel::demo {

namespace {

// Dark brown pen colour for the edge of the coffee table top.
const QColor Outline(70, 45, 30);

// The wall fills y 0–430 and the floor y 436–600, with a skirting board from 418 to 436 over the
// seam; everything else is painted on top, so this runs first.
void wallAndFloor(QPainter& p) {
    p.fillRect(QRectF(0, 0, 800, 430),
               Vertical(0, 430, QColor(238, 224, 194), QColor(212, 190, 150)));
    // Faint white stripes every 48 px from x 24 make the wallpaper; they stop at 420, behind the
    // skirting board.
    p.setPen(QPen(QColor(255, 255, 255, 45), 8));
    for (int x = 24; x < 800; x += 48)
        p.drawLine(x, 0, x, 420);
    p.fillRect(QRectF(0, 418, 800, 18),
               Vertical(418, 436, QColor(250, 246, 236), QColor(214, 206, 190)));
    p.fillRect(QRectF(0, 436, 800, 164),
               Vertical(436, 600, QColor(170, 112, 64), QColor(118, 70, 36)));
    p.setPen(QPen(QColor(92, 54, 26), 1.5));
    for (int row = 0; row < 7; ++row) {
        // Boards widen towards the viewer because row·row·2 is added to the 24 px step: joints
        // fall at 436, 462, 492, 526 and 564, and rows 5 and 6 land at 606 and 652, below the
        // picture.
        const int y = 436 + row * 24 + row * row * 2;
        p.drawLine(0, y, 800, y);
        // Butt joints every 180 px are shifted 90 px on odd rows so they stagger; each is 4 px
        // longer per row to match the wider boards.
        for (int x = (row % 2) * 90 + 40; x < 800; x += 180)
            p.drawLine(x, y, x, y + 24 + row * 4);
    }
}

// Five concentric ellipses are drawn widest first, so each smaller one lies on the last and leaves
// a ring.
void rug(QPainter& p) {
    const QPointF centre(330, 540);
    FillEllipse(p, centre, 260, 52, QColor(150, 40, 46));
    FillEllipse(p, centre, 236, 44, QColor(232, 210, 170));
    FillEllipse(p, centre, 210, 37, QColor(170, 58, 60));
    FillEllipse(p, centre, 150, 24, QColor(226, 196, 140));
    FillEllipse(p, centre, 80, 12, QColor(60, 90, 120));
}

// The glass spans x 490–700 and y 70–270 inside a 12 px white frame. The landscape and cloud go in
// before the glazing bars, so the bars cross them.
void windowWithCurtains(QPainter& p) {
    const QRectF pane(490, 70, 210, 200);
    p.fillRect(pane.adjusted(-12, -12, 12, 12), QColor(250, 250, 246));
    p.fillRect(pane, Vertical(70, 270, QColor(110, 170, 235), QColor(200, 228, 250)));
    // Six points make two cubic curves, the second ending at (700, 214) on the pane's right edge;
    // the land is filled down to the pane bottom at 270.
    Hills(p, {490, 250}, {{540, 200}, {600, 215}, {640, 230}, {670, 215}, {690, 210}, {700, 214}},
          270, Vertical(200, 270, QColor(110, 170, 90), QColor(60, 120, 60)));
    Cloud(p, QPointF(505, 130), 80, 4);
    p.setPen(QPen(QColor(250, 250, 246), 8));
    // The glazing bars cross at the pane's middle: 595 is halfway between 490 and 700, and 170 is
    // halfway between 70 and 270.
    p.drawLine(QPointF(595, 70), QPointF(595, 270));
    p.drawLine(QPointF(490, 170), QPointF(700, 170));
    p.fillRect(QRectF(465, 282, 260, 10), QColor(235, 230, 220)); // sill
    p.setPen(QPen(QColor(90, 70, 50), 5));
    p.drawLine(440, 44, 750, 44); // rod
    // One curtain on each side, 60 px wide from its left edge, hangs with bowed sides from the rod
    // at 44 down to 400.
    for (const qreal left : {450.0, 690.0}) {
        QPainterPath curtain(QPointF(left, 44));
        curtain.lineTo(left + 60, 44);
        curtain.cubicTo(left + 50, 160, left + 66, 260, left + 58, 400);
        curtain.lineTo(left - 4, 400);
        curtain.cubicTo(left + 6, 260, left - 8, 160, left, 44);
        // Seven stops, one every tenth of the width (fold/6 across 60 px), alternate light and
        // dark red to suggest folds; the gradient varies across x only.
        QLinearGradient folds(left, 0, left + 60, 0);
        for (int fold = 0; fold <= 6; ++fold)
            folds.setColorAt(fold / 6.0, fold % 2 ? QColor(150, 36, 50) : QColor(196, 60, 70));
        Fill(p, curtain, folds);
    }
}

// Canvas at x 130–320 and y 100–220 inside a 12 px gilt frame. The mountains come first, then a
// snow cap on the peak at (250, 120), then a water strip over their feet from 196.
void painting(QPainter& p) {
    const QRectF canvas(130, 100, 190, 120);
    p.fillRect(canvas.adjusted(-12, -12, 12, 12),
               Vertical(88, 232, QColor(214, 170, 70), QColor(150, 104, 30)));
    p.fillRect(canvas, Vertical(100, 220, QColor(250, 200, 150), QColor(250, 235, 200)));
    FillPolygon(p, {{130, 200}, {180, 130}, {215, 175}, {250, 120}, {320, 200}},
                QColor(110, 100, 140));
    FillPolygon(p, {{236, 140}, {250, 120}, {264, 140}}, Qt::white); // snow
    p.fillRect(QRectF(130, 196, 190, 24),
               Vertical(196, 220, QColor(90, 140, 190), QColor(60, 100, 150)));
}

// Back, seat, then arms, so the arms overlap the seat ends. The line at x 240 halves the seat,
// which runs from 90 to 390, and the legs sit under the arms.
void sofa(QPainter& p) {
    const QColor fabric(70, 110, 140);
    QPainterPath back;
    back.addRoundedRect(QRectF(80, 270, 320, 110), 26, 26);
    Fill(p, back, Vertical(270, 380, fabric.lighter(115), fabric), QPen(fabric.darker(140), 2));
    QPainterPath seat;
    seat.addRoundedRect(QRectF(90, 360, 300, 60), 14, 14);
    Fill(p, seat, Vertical(360, 420, fabric.lighter(108), fabric.darker(115)),
         QPen(fabric.darker(140), 2));
    for (const qreal x : {60.0, 380.0}) {
        QPainterPath arm;
        arm.addRoundedRect(QRectF(x, 320, 44, 110), 18, 18);
        Fill(p, arm, Horizontal(x, x + 44, fabric.lighter(120), fabric.darker(120)),
             QPen(fabric.darker(140), 2));
    }
    p.setPen(QPen(fabric.darker(150), 2));
    p.drawLine(240, 365, 240, 415);
    for (const qreal x : {84.0, 388.0})
        p.fillRect(QRectF(x, 430, 12, 16), QColor(60, 40, 25));
}

// The cushion is 84 by 72 around centre. Its radial gradient starts 14 px up and left of centre,
// so the upper left looks lit and the lower right shaded.
void cushion(QPainter& p, QPointF centre, const QColor& colour) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(centre.x() - 42, centre.y() - 36, 84, 72), 20, 20);
    QRadialGradient shade(centre + QPointF(-14, -14), 60);
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(125));
    Fill(p, shape, shade, QPen(colour.darker(150), 2));
}

void coffeeTable(QPainter& p) {
    // Legs go first, and the top then covers their upper ends from 478 to 482.
    p.fillRect(QRectF(196, 478, 10, 44), QColor(90, 55, 30));
    p.fillRect(QRectF(394, 478, 10, 44), QColor(90, 55, 30));
    QPainterPath top;
    top.addRoundedRect(QRectF(180, 462, 240, 20), 8, 8);
    Fill(p, top, Vertical(462, 482, QColor(150, 96, 52), QColor(104, 62, 30)), QPen(Outline, 1.5));
    p.fillRect(QRectF(215, 450, 60, 12), QColor(60, 120, 80)); // books
    p.fillRect(QRectF(220, 440, 52, 10), QColor(200, 170, 60));
}

// Angles run clockwise from twelve: (sin, −cos) points up at zero because y grows downwards. Ticks
// span radius 24 to 28; the hour hand is 15 long, the minute hand 24.
void clock(QPainter& p, bool right) {
    const QPointF centre(405, 150);
    FillEllipse(p, centre, 36, 36, QColor(120, 80, 40));
    FillEllipse(p, centre, 30, 30, QColor(252, 250, 240));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    for (int hour = 0; hour < 12; ++hour) {
        const qreal angle = hour * M_PI / 6;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        p.drawLine(centre + direction * 24, centre + direction * 28);
    }
    // Ten past two on the left, twenty to eight on the right.
    const qreal hourAngle = (right ? 7.67 : 2.17) * M_PI / 6;
    // Ten minutes gives 10·π/30 = π/3, a sixth of a turn, and forty gives 4π/3. The hour values
    // are hours plus minutes/60: 2 + 10/60 ≈ 2.17 and 7 + 40/60 ≈ 7.67.
    const qreal minuteAngle = (right ? 40 : 10) * M_PI / 30;
    p.setPen(QPen(QColor(30, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::sin(hourAngle), -std::cos(hourAngle)) * 15);
    p.setPen(QPen(QColor(30, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::sin(minuteAngle), -std::cos(minuteAngle)) * 24);
}

// Only the shade colour depends on right; base and pole match in both pictures. The shade is 66 px
// wide at its lower edge (250) and 30 px at its top (190).
void lamp(QPainter& p, bool right) {
    FillEllipse(p, QPointF(755, 535), 34, 9, QColor(50, 45, 40));
    p.fillRect(QRectF(752, 250, 6, 285), QColor(70, 65, 60));
    const QColor shade = right ? QColor(120, 170, 110) : QColor(246, 222, 150);
    FillPolygon(p, {{722, 250}, {788, 250}, {770, 190}, {740, 190}},
                Horizontal(722, 788, shade.lighter(110), shade.darker(125)),
                QPen(shade.darker(150), 1.5));
}

void plant(QPainter& p) {
    FillPolygon(p, {{418, 400}, {466, 400}, {460, 440}, {424, 440}},
                Horizontal(418, 466, QColor(200, 110, 70), QColor(150, 70, 40)));
    for (int leaf = 0; leaf < 9; ++leaf) {
        // Nine leaves fan from −70° to +70° in 17.5° steps. Each tip is 60 out and 70 up, lowered
        // by |sin|·20: leaf 4 (0°) reaches (442, 330), while leaf 0 (−70°) ends near (386, 395),
        // almost level, so the outer leaves droop.
        const qreal angle = (-70 + leaf * 17.5) * M_PI / 180;
        const QPointF base(442, 400);
        const QPointF tip = base + QPointF(std::sin(angle) * 60,
                                           -std::cos(angle) * 70 + std::abs(std::sin(angle)) * 20);
        QPainterPath shape(base);
        // Two quadratic curves with controls on either side of the midpoint form a lens-shaped
        // leaf from base to tip and back.
        shape.quadTo((base + tip) / 2 + QPointF(-10, -6), tip);
        shape.quadTo((base + tip) / 2 + QPointF(10, 6), base);
        // Later leaves get lighter and greener, from (50, 130, 60) up to (98, 170, 60).
        Fill(p, shape, QColor(50 + leaf * 6, 130 + leaf * 5, 60));
    }
}

// Drawing order is depth order: wall, rug, window and painting on the wall, sofa and cushion, then
// table and plant in front. The same background lies under every render of the scene.
void background(QPainter& p) {
    wallAndFloor(p);
    rug(p);
    windowWithCurtains(p);
    painting(p);
    sofa(p);
    cushion(p, QPointF(330, 330), QColor(220, 180, 70));
    coffeeTable(p);
    plant(p);
}

} // namespace

// The pictures are living_room_left.jpg and living_room_right.jpg. Each detail is drawn with right
// false for the left picture and true for the right. The generator also renders each detail alone
// in its right state and marks where that differs from the left picture, throwing if nothing
// changes, so every detail must draw differently for the two values.
Scene LivingRoomScene() {
    return {
        "living_room",
        "Living room",
        background,
        {
            clock,
            lamp,
            [](QPainter& p, bool right) { // the second cushion changes colour
                // The second cushion sits at (150, 330), beside the background one at (330, 330);
                // only its colour changes.
                cushion(p, QPointF(150, 330), right ? QColor(60, 150, 140) : QColor(200, 70, 70));
            },
            [](QPainter& p, bool right) { // the painting's sun sets
                // The sun sits on the painting's left slope and is drawn only in the left picture.
                if (!right)
                    FillEllipse(p, QPointF(172, 128), 13, 13, QColor(250, 120, 60));
            },
            [](QPainter& p, bool right) { // the mug on the table is gone
                if (right)
                    return;
                // The mug stands on the table top at x 330–356 and reaches 464, just below the
                // top's upper edge at 462.
                QPainterPath mug;
                mug.addRoundedRect(QRectF(330, 436, 26, 28), 4, 4);
                Fill(p, mug, Horizontal(330, 356, QColor(250, 250, 250), QColor(190, 200, 210)),
                     QPen(QColor(90, 100, 110), 1.5));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(190, 200, 210), 4));
                // Qt arc angles are in sixteenths of a degree, counter-clockwise from three
                // o'clock, so −90° to 90° is the right half: the handle.
                p.drawArc(QRectF(350, 442, 16, 14), -90 * 16, 180 * 16);
            },
            [](QPainter& p, bool right) { // a bird flies past the window
                // A 30 px span puts the bird at x 625–655, inside the pane between the glazing bar
                // at 595 and the right curtain at 690.
                if (right)
                    FlyingBird(p, QPointF(640, 110), 30);
            },
        },
    };
}

} // namespace quarmel::demo
