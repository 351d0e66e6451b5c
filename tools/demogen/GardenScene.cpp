// A garden: a house behind a picket fence, an apple tree, a flower bed and a path.

#include "Painting.h"
#include "Scene.h"

#include <QRandomGenerator>

namespace quarmel::demo {

namespace {

// The glow fades to fully transparent at its radius of 90 around the sun disc. The far band of
// hills is drawn before the near band, so the nearer one covers it.
void skyAndHills(QPainter& p) {
    p.fillRect(QRectF(0, 0, 800, 380),
               Vertical(0, 380, QColor(96, 166, 230), QColor(214, 236, 250)));
    QRadialGradient glow(QPointF(90, 80), 90);
    glow.setColorAt(0, QColor(255, 250, 210));
    glow.setColorAt(0.4, QColor(255, 236, 140));
    glow.setColorAt(1, QColor(255, 236, 140, 0));
    FillEllipse(p, QPointF(90, 80), 90, 90, glow);
    FillEllipse(p, QPointF(90, 80), 34, 34, QColor(255, 226, 110));
    Cloud(p, QPointF(250, 130), 170, 5);
    Hills(p, {0, 330}, {{150, 250}, {300, 280}, {420, 300}, {560, 320}, {680, 250}, {800, 290}},
          400, Vertical(250, 400, QColor(140, 190, 120), QColor(100, 160, 100)));
    Hills(p, {0, 360}, {{200, 320}, {400, 350}, {560, 340}, {660, 334}, {740, 330}, {800, 340}},
          400, Vertical(320, 400, QColor(110, 170, 90), QColor(80, 140, 70)));
}

void lawnAndPath(QPainter& p) {
    p.fillRect(QRectF(0, 372, 800, 228),
               Vertical(372, 600, QColor(110, 180, 80), QColor(60, 130, 50)));
    Grass(p, QRectF(0, 380, 800, 220), QColor(70, 150, 60), 900, 7);
    // The path is 50 wide at the top (600 to 650 at y 380) and 220 wide at the bottom (500 to 720
    // at y 600).
    QPainterPath path(QPointF(600, 380));
    path.cubicTo(590, 450, 520, 520, 500, 600);
    path.lineTo(720, 600);
    path.cubicTo(700, 520, 660, 450, 650, 380);
    Fill(p, path, Vertical(380, 600, QColor(226, 206, 168), QColor(196, 170, 126)));
    // The fixed seed 11 puts the stones in the same places on every run.
    QRandomGenerator random(11);
    for (int stone = 0; stone < 14; ++stone) {
        const qreal y = 392 + stone * 15;
        // t runs from 0 at the path's top to 1 at the picture's bottom, so stones grow larger and
        // spread wider further down. Example: stone 0 at y 392 has t of about 0.05 and jitters
        // about 24 around x 624. Stone 13 at y 587 has t of about 0.94 and jitters about 86.
        const qreal t = (y - 380) / 220;
        const qreal x = 625 - 15 * t + (random.bounded(2.0) - 1) * (20 + 70 * t);
        FillEllipse(p, QPointF(x, y), 8 + 10 * t, 3 + 4 * t, QColor(170, 150, 120));
    }
}

void house(QPainter& p) {
    p.fillRect(QRectF(520, 210, 220, 172),
               Vertical(210, 382, QColor(246, 232, 200), QColor(222, 200, 160)));
    p.setPen(QPen(QColor(200, 178, 140), 1));
    for (int y = 222; y < 382; y += 12)
        p.drawLine(520, y, 740, y);
    FillPolygon(p, {{500, 214}, {630, 120}, {760, 214}},
                Vertical(120, 214, QColor(180, 70, 50), QColor(130, 45, 35)),
                QPen(QColor(100, 35, 25), 2));
    p.setPen(QPen(QColor(110, 40, 30, 120), 2));
    for (int row = 1; row < 6; ++row) {
        const qreal y = 120 + row * 16;
        // 130 is half the roof's 260-wide base and 94 is its height, so each line ends on the roof
        // edges. Example: row 1 at y 136 spans about 22 to either side of 630.
        const qreal half = (y - 120) * 130 / 94;
        p.drawLine(QPointF(630 - half, y), QPointF(630 + half, y));
    }
    // Only the frame is drawn here; the door itself comes from a detail painter.
    p.fillRect(QRectF(596, 290, 58, 92), QColor(120, 90, 60));  // door frame
    p.fillRect(QRectF(588, 376, 74, 8), QColor(170, 160, 150)); // step
}

void houseWindow(QPainter& p, QPointF topLeft, const QColor& glass) {
    const QRectF pane(topLeft, QSizeF(48, 48));
    // The frame extends 5 beyond the 48-square pane on every side, and the cross bars run through
    // the pane's centre.
    p.fillRect(pane.adjusted(-5, -5, 5, 5), QColor(250, 250, 250));
    p.fillRect(pane, Vertical(pane.top(), pane.bottom(), glass.lighter(115), glass));
    p.setPen(QPen(QColor(250, 250, 250), 4));
    p.drawLine(pane.center() - QPointF(0, 24), pane.center() + QPointF(0, 24));
    p.drawLine(pane.center() - QPointF(24, 0), pane.center() + QPointF(24, 0));
    p.fillRect(QRectF(topLeft + QPointF(-10, 52), QSizeF(68, 14)),
               QColor(140, 90, 60)); // flower box
    // Five blooms sit 13 apart along the box and alternate between pink and yellow.
    for (int bloom = 0; bloom < 5; ++bloom)
        FillEllipse(p, topLeft + QPointF(-2 + bloom * 13, 52), 6, 6,
                    bloom % 2 ? QColor(240, 90, 120) : QColor(250, 210, 80));
}

void fence(QPainter& p) {
    const QPen outline(QColor(170, 170, 160), 1.2);
    p.fillRect(QRectF(0, 352, 480, 10), QColor(236, 236, 228));
    p.fillRect(QRectF(0, 390, 480, 10), QColor(226, 226, 218));
    // Pickets start at x 6 and repeat every 30, which gives 16 pickets that end before 480.
    for (qreal x = 6; x < 480; x += 30)
        FillPolygon(p, {{x, 420}, {x, 334}, {x + 9, 322}, {x + 18, 334}, {x + 18, 420}},
                    Horizontal(x, x + 18, QColor(252, 252, 248), QColor(214, 214, 204)), outline);
}

void appleTree(QPainter& p) {
    QPainterPath trunk(QPointF(126, 470));
    trunk.cubicTo(140, 400, 136, 300, 142, 220);
    trunk.lineTo(168, 220);
    trunk.cubicTo(170, 300, 168, 400, 188, 470);
    Fill(p, trunk, Horizontal(126, 188, QColor(130, 90, 56), QColor(80, 52, 30)));
    FillEllipse(p, QPointF(157, 472), 40, 8, QColor(50, 100, 40, 120));
    LeafyCrown(p, QPointF(155, 190), 130, QColor(80, 160, 70), 3);
}

void apple(QPainter& p, QPointF centre) {
    // The gradient centre sits up and to the left of the apple, which puts the highlight there.
    QRadialGradient shade(centre + QPointF(-3, -3), 12);
    shade.setColorAt(0, QColor(255, 120, 110));
    shade.setColorAt(1, QColor(190, 20, 30));
    FillEllipse(p, centre, 9, 9, shade);
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.drawLine(centre + QPointF(0, -8), centre + QPointF(2, -13));
}

void flower(QPainter& p, QPointF head, const QColor& petals) {
    p.setPen(QPen(QColor(50, 120, 40), 3));
    p.drawLine(head, head + QPointF(0, 60));
    FillEllipse(p, head + QPointF(8, 34), 9, 4, QColor(60, 140, 50));
    for (int petal = 0; petal < 6; ++petal) {
        // Six petals, 60 degrees apart, sit 10 from the centre, which is drawn last on top of
        // them.
        const qreal angle = petal * M_PI / 3;
        FillEllipse(p, head + QPointF(std::cos(angle), std::sin(angle)) * 10, 8, 8, petals,
                    QPen(petals.darker(130), 1));
    }
    FillEllipse(p, head, 6, 6, QColor(250, 200, 40));
}

void flowerBed(QPainter& p) {
    FillEllipse(p, QPointF(250, 560), 230, 40, QColor(120, 80, 50));
    const QColor colours[] = {QColor(230, 60, 80), QColor(250, 220, 70), QColor(240, 140, 200),
                              QColor(250, 250, 250), QColor(255, 150, 50)};
    for (int i = 0; i < 10; ++i) {
        // The skipped flower would stand at (312, 500), exactly where the detail painter draws its
        // flower.
        if (i == 6)
            continue; // the flower that changes, drawn as a detail
        flower(p, QPointF(60 + i * 42, 500 + (i % 3) * 14), colours[i % 5]);
    }
}

// Parts are drawn from back to front: later ones cover earlier ones, so the tree stands in front
// of the fence and the flower bed lies over the lawn.
void background(QPainter& p) {
    skyAndHills(p);
    lawnAndPath(p);
    house(p);
    // This window's left edge is x 656, so it stays inside the wall, which ends at 740.
    houseWindow(p, QPointF(690 - 24 - 10, 240), QColor(120, 180, 220));
    fence(p);
    appleTree(p);
    for (const QPointF at : {QPointF(90, 150), QPointF(210, 130), QPointF(240, 230),
                             QPointF(70, 250), QPointF(150, 280)})
        apple(p, at);
    flowerBed(p);
}

} // namespace

// Each detail painter draws one difference, and its flag picks which version it draws.
Scene GardenScene() {
    return {
        "garden",
        "Garden",
        background,
        {
            [](QPainter& p, bool right) { // an apple has fallen
                // The apple appears only when the flag is false; when it is true, the apple is
                // missing.
                if (!right)
                    apple(p, QPointF(130, 95));
            },
            [](QPainter& p, bool right) { // the chimney grows taller
                // The chimney's top is at 96 or 132, and its bottom edge slants between 179.5 and
                // 161.5.
                const qreal top = right ? 96 : 132;
                FillPolygon(p, {{690, top}, {716, top}, {716, 179.5}, {690, 161.5}},
                            Horizontal(690, 716, QColor(170, 90, 70), QColor(120, 60, 45)));
                p.fillRect(QRectF(686, top - 6, 34, 8), QColor(90, 50, 40));
            },
            [](QPainter& p, bool right) { // a light is on in the left window
                // The window is painted again over the background's wall, with warm glass when the
                // flag is true.
                houseWindow(p, QPointF(540, 240),
                            right ? QColor(250, 220, 120) : QColor(120, 180, 220));
            },
            [](QPainter& p, bool right) { // the door is painted another colour
                const QColor paint = right ? QColor(50, 90, 160) : QColor(180, 40, 40);
                // The door sits 6 inside the frame that house draws (596 to 654).
                p.fillRect(QRectF(602, 296, 46, 86),
                           Vertical(296, 382, paint.lighter(115), paint.darker(110)));
                p.setPen(QPen(paint.darker(140), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(608, 304, 34, 30));
                p.drawRect(QRectF(608, 342, 34, 32));
                FillEllipse(p, QPointF(640, 340), 3.5, 3.5, QColor(230, 190, 60));
            },
            [](QPainter& p, bool right) { // a flower in the bed changes colour
                // The flower is drawn at the spot flowerBed leaves empty.
                flower(p, QPointF(312, 500), right ? QColor(140, 90, 220) : QColor(230, 60, 80));
            },
            [](QPainter& p, bool right) { // a bird lands on the fence
                if (right)
                    SittingBird(p, QPointF(372, 352), 34, QColor(90, 120, 190));
            },
            [](QPainter& p, bool right) { // a small cloud drifts away
                if (!right)
                    Cloud(p, QPointF(520, 70), 110, 4);
            },
        },
    };
}

} // namespace quarmel::demo
