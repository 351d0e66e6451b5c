/*
 * Paints placeholder pictures with QPainter and nothing else. SamplePicture makes a transparent,
 * antialiased pixmap of the requested size and paint picks the drawing for the given Sample. Each
 * drawing reads the device's size through area and places its shapes as fractions of it, so one
 * Sample works at any size; pen widths, insets and corner radii given as plain numbers are pixels.
 * Round buttons draw their symbol in a unit square that the painter maps onto the button.
 */
#include "designer/SamplePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quarmel {

namespace {

// The whole paint device in pixels; shapes are placed relative to this, ignoring the painter's
// current transform.
QRectF area(QPainter& painter) {
    return QRectF(QPointF(0, 0), QSizeF(painter.device()->width(), painter.device()->height()));
}

// The gradient runs from the top edge to the bottom edge, so colours change only vertically.
void fillVertical(QPainter& painter, const QColor& top, const QColor& bottom) {
    const QRectF rect = area(painter);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

// A glossy rounded button with a centred caption.
void drawButton(QPainter& painter, const QColor& color, const QString& caption) {
    // Inset by one pixel on each side so the one-pixel outline is not clipped at the pixmap's
    // edge.
    const QRectF rect = area(painter).adjusted(1, 1, -1, -1);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, color.lighter(150));
    gradient.setColorAt(1, color.darker(120));
    painter.setPen(QPen(color.darker(160), 1));
    painter.setBrush(gradient);
    // For a 40-pixel-high pixmap the rect is 38 high, giving a corner radius of 15.2.
    const qreal radius = rect.height() / 2.5;
    painter.drawRoundedRect(rect, radius, radius);
    QFont font = painter.font();
    font.setBold(true);
    // Half the rect's height, at least 6: 38 gives 19, while a 10-pixel pixmap (8 high) gets 6
    // rather than 4.
    font.setPixelSize(std::max(6, static_cast<int>(rect.height() * 0.5)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, caption);
}

// A round button with a symbol drawn by draw inside the unit square (0..1).
template <typename Draw> void drawRoundButton(QPainter& painter, const QColor& color, Draw draw) {
    const QRectF rect = area(painter).adjusted(1, 1, -1, -1);
    // The highlight sits up and left of centre by a fifth of the size, with a radius of the whole
    // width.
    QRadialGradient gradient(rect.center() - QPointF(rect.width() / 5, rect.height() / 5),
                             rect.width());
    gradient.setColorAt(0, color.lighter(160));
    gradient.setColorAt(1, color.darker(130));
    painter.setPen(QPen(color.darker(170), 1));
    painter.setBrush(gradient);
    painter.drawEllipse(rect);
    // After the translate and scale, (0,0)..(1,1) covers the button's rect; the transform is not
    // undone, which only the symbol drawing then relies on.
    painter.translate(rect.topLeft());
    painter.scale(rect.width(), rect.height());
    // A width of 0.1 in unit space is a tenth of the button's size.
    painter.setPen(QPen(Qt::white, 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
}

void drawLandscape(QPainter& painter) {
    const QRectF rect = area(painter);
    fillVertical(painter, QColor(120, 190, 240), QColor(200, 235, 250));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 215, 70));
    // The sun sits at 80% across and 22% down, with a radius of 12% of the height.
    painter.drawEllipse(QPointF(rect.width() * 0.8, rect.height() * 0.22), rect.height() * 0.12,
                        rect.height() * 0.12);
    QPainterPath hills;
    // Two quadratic curves trace the hilltops from the left edge to the right; the two lines close
    // the shape along the bottom.
    hills.moveTo(0, rect.height() * 0.7);
    hills.quadTo(rect.width() * 0.3, rect.height() * 0.45, rect.width() * 0.6,
                 rect.height() * 0.68);
    hills.quadTo(rect.width() * 0.8, rect.height() * 0.55, rect.width(), rect.height() * 0.62);
    hills.lineTo(rect.width(), rect.height());
    hills.lineTo(0, rect.height());
    painter.setBrush(QColor(90, 170, 80));
    painter.drawPath(hills);
    // The house is 20% wide and 22% high from (15%, 50%). The roof overhangs it by a tenth of its
    // width on each side and rises 60% of its height; the door is 24% of its width and half its
    // height, centred at the bottom.
    const QRectF house(rect.width() * 0.15, rect.height() * 0.5, rect.width() * 0.2,
                       rect.height() * 0.22);
    painter.setBrush(QColor(230, 200, 160));
    painter.drawRect(house);
    QPainterPath roof;
    roof.moveTo(house.left() - house.width() * 0.1, house.top());
    roof.lineTo(house.center().x(), house.top() - house.height() * 0.6);
    roof.lineTo(house.right() + house.width() * 0.1, house.top());
    painter.setBrush(QColor(190, 70, 60));
    painter.drawPath(roof);
    painter.setBrush(QColor(110, 80, 60));
    painter.drawRect(QRectF(house.center().x() - house.width() * 0.12,
                            house.bottom() - house.height() * 0.5, house.width() * 0.24,
                            house.height() * 0.5));
}

void drawWelcomeSky(QPainter& painter) {
    fillVertical(painter, QColor(60, 120, 200), QColor(250, 200, 120));
    const QRectF rect = area(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    // Three clouds at 20%, 50% and 80% across; the middle one (i = 1) sits 12% lower, at 62% down,
    // the others at 50%.
    for (int i = 0; i < 3; ++i) {
        const QPointF at(rect.width() * (0.2 + 0.3 * i), rect.height() * (0.5 + 0.12 * (i % 2)));
        painter.drawEllipse(at, rect.width() * 0.12, rect.height() * 0.03);
    }
}

void drawLogo(QPainter& painter) {
    // Inset 6 pixels at the sides and 10 at top and bottom; the caption's height is 38% of that
    // inner box.
    const QRectF rect = area(painter).adjusted(6, 10, -6, -10);
    painter.setPen(QPen(QColor(120, 60, 20), 2));
    painter.setBrush(QColor(255, 230, 120));
    painter.drawRoundedRect(rect, 12, 12);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(static_cast<int>(rect.height() * 0.38));
    painter.setFont(font);
    painter.setPen(QColor(200, 60, 40));
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Spot it!"));
}

void drawGameBackdrop(QPainter& painter) {
    fillVertical(painter, QColor(250, 230, 190), QColor(230, 180, 120));
    const QRectF rect = area(painter);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 3));
    // Stripes 18 pixels apart, each rising 45 degrees from the bottom edge to the top; starting at
    // minus the height lets the first stripes still cover the lower left corner.
    for (qreal x = -rect.height(); x < rect.width(); x += 18)
        painter.drawLine(QPointF(x, rect.height()), QPointF(x + rect.height(), 0));
}

void drawTimeIcon(QPainter& painter) {
    const QRectF rect = area(painter);
    // The smaller side less 2 keeps the face round and inside a non-square pixmap; the hands reach
    // 35% of it upward and 30% to the right.
    const qreal side = std::min(rect.width(), rect.height()) - 2;
    const QRectF face(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(face);
    painter.drawLine(face.center(), face.center() - QPointF(0, side * 0.35));
    painter.drawLine(face.center(), face.center() + QPointF(side * 0.3, 0));
}

void drawTrack(QPainter& painter, const QColor& color) {
    // A half-pixel inset puts the one-pixel outline on pixel centres so it draws sharp.
    const QRectF rect = area(painter).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(color.darker(150), 1));
    painter.setBrush(color);
    // A radius of half the height makes both ends fully round.
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

void drawHelpCount(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 40, 40));
    painter.drawEllipse(area(painter));
}

void drawSpot(QPainter& painter) {
    painter.setPen(QPen(QColor(120, 40, 120), 1));
    painter.setBrush(QColor(230, 90, 200));
    painter.drawEllipse(area(painter).adjusted(1, 1, -1, -1));
}

void drawDifferenceRing(QPainter& painter) {
    painter.setPen(QPen(QColor(230, 30, 30), 3));
    painter.setBrush(Qt::NoBrush);
    // Inset 2 pixels so the 3-pixel ring stays inside the pixmap.
    painter.drawEllipse(area(painter).adjusted(2, 2, -2, -2));
}

void drawResultPanel(QPainter& painter) {
    const QRectF rect = area(painter).adjusted(4, 2, -4, -2);
    painter.setPen(QPen(QColor(110, 70, 30), 2));
    painter.setBrush(QColor(255, 245, 220));
    painter.drawRoundedRect(rect, 10, 10);
    QFont font = painter.font();
    font.setBold(true);
    // The caption is 16% of the panel's height and sits 8 pixels below its top.
    font.setPixelSize(static_cast<int>(rect.height() * 0.16));
    painter.setFont(font);
    painter.setPen(QColor(60, 140, 60));
    painter.drawText(rect.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Success"));
}

void drawTitleIcon(QPainter& painter) {
    const QRectF rect = area(painter);
    // Two overlapping frames: the left one 55% by 60% at (2, 6), the right one moved 35% across
    // and 25% down, with the red ring on the right frame's centre.
    const QRectF left(rect.left() + 2, rect.top() + 6, rect.width() * 0.55, rect.height() * 0.6);
    const QRectF right = left.translated(rect.width() * 0.35, rect.height() * 0.25);
    for (const QRectF& frame : {left, right}) {
        painter.setPen(QPen(QColor(60, 90, 140), 1.5));
        painter.setBrush(QColor(170, 210, 250));
        painter.drawRoundedRect(frame, 3, 3);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(230, 30, 30), 2));
    painter.drawEllipse(right.center(), right.width() * 0.22, right.height() * 0.28);
}

void paint(QPainter& painter, Sample sample) {
    switch (sample) {
    case Sample::WelcomeSky:
        return drawWelcomeSky(painter);
    case Sample::Logo:
        return drawLogo(painter);
    case Sample::EasyButton:
        return drawButton(painter, QColor(70, 170, 70), QStringLiteral("Easy"));
    case Sample::MediumButton:
        return drawButton(painter, QColor(230, 150, 40), QStringLiteral("Medium"));
    case Sample::DifficultButton:
        return drawButton(painter, QColor(210, 60, 50), QStringLiteral("Difficult"));
    case Sample::PlayButton:
        return drawButton(painter, QColor(40, 120, 210), QStringLiteral("Play"));
    case Sample::GameBackdrop:
        return drawGameBackdrop(painter);
    case Sample::TimeBar:
        return fillVertical(painter, QColor(90, 60, 40), QColor(50, 30, 20));
    case Sample::TimeIcon:
        return drawTimeIcon(painter);
    case Sample::SeekTrack:
        return drawTrack(painter, QColor(40, 40, 40));
    case Sample::SeekFill:
        return drawTrack(painter, QColor(90, 210, 90));
    case Sample::FindButton:
        return drawButton(painter, QColor(40, 160, 200), QStringLiteral("Find"));
    case Sample::HelpButton:
        return drawButton(painter, QColor(240, 190, 30), QStringLiteral("?"));
    case Sample::HelpCount:
        return drawHelpCount(painter);
    case Sample::PairPicture:
        return drawLandscape(painter);
    case Sample::Spot:
        return drawSpot(painter);
    case Sample::DifferenceRing:
        return drawDifferenceRing(painter);
    case Sample::ResultPanel:
        return drawResultPanel(painter);
    case Sample::ExitButton:
        return drawRoundButton(painter, QColor(210, 60, 50), [](QPainter& p) {
            p.drawLine(QPointF(0.32, 0.32), QPointF(0.68, 0.68));
            p.drawLine(QPointF(0.68, 0.32), QPointF(0.32, 0.68));
        });
    case Sample::ReplayButton:
        return drawRoundButton(painter, QColor(230, 150, 40), [](QPainter& p) {
            // Qt's arc angles are sixteenths of a degree: the arc starts at the top and runs 270
            // degrees anticlockwise, and the two lines make an arrowhead at its starting point.
            p.drawArc(QRectF(0.28, 0.28, 0.44, 0.44), 90 * 16, 270 * 16);
            p.drawLine(QPointF(0.5, 0.28), QPointF(0.62, 0.2));
            p.drawLine(QPointF(0.5, 0.28), QPointF(0.62, 0.38));
        });
    case Sample::NextButton:
        return drawRoundButton(painter, QColor(70, 170, 70), [](QPainter& p) {
            // Three points make a chevron pointing right.
            p.drawPolyline(QPolygonF({QPointF(0.4, 0.3), QPointF(0.62, 0.5), QPointF(0.4, 0.7)}));
        });
    case Sample::TitleIcon:
        return drawTitleIcon(painter);
    }
}

} // namespace

QPixmap SamplePicture(Sample sample, QSize size) {
    QPixmap pixmap(size);
    // Starting transparent keeps every part no shape covers see-through, as around round buttons.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, sample);
    return pixmap;
}

} // namespace quarmel
