/*
 * Keeps the element tables of the welcome, game and result screens and builds a mock-up frame from
 * any one of them. The constructor makes one QLabel per element. Each label is named after its
 * element and shows a sample picture drawn at the element's size. setPicture later finds a label
 * by that name and replaces its picture. Tables run back to front: later labels are created later,
 * so they stack above earlier ones.
 */
#include "designer/ScreenMockup.h"

#include <QImage>
#include <QLabel>

namespace quarmel {

namespace {

// Rects are in the coordinates of the 185 by 281 screen. imgTitle follows the sky, so it covers
// the sky's top 110 rows.
const MockupElement Welcome[] = {
    {"imgWelcomeBackground", {0, 0, 185, 281}, Sample::WelcomeSky},
    {"imgTitle", {0, 0, 185, 110}, Sample::Logo},
    {"imgPlay", {78, 236, 100, 38}, Sample::PlayButton},
    {"imgEasy", {60, 118, 65, 30}, Sample::EasyButton},
    {"imgMedium", {53, 154, 78, 30}, Sample::MediumButton},
    {"imgDifficult", {46, 190, 93, 30}, Sample::DifficultButton},
};

// imgSeek comes after imgSeekBg so the fill lies over the track: by x the track spans 39 to 119
// and the fill spans 41 to 117.
const MockupElement Game[] = {
    {"imgGameBackground", {0, 0, 185, 281}, Sample::GameBackdrop},
    {"imgTimeBg", {0, 0, 185, 31}, Sample::TimeBar},
    {"imgTime", {2, 8, 35, 15}, Sample::TimeIcon},
    {"imgSeekBg", {39, 8, 80, 15}, Sample::SeekTrack},
    {"imgFind", {121, 8, 35, 15}, Sample::FindButton},
    {"imgHelp", {158, 8, 25, 15}, Sample::HelpButton},
    {"imgHelpCount", {174, 3, 10, 10}, Sample::HelpCount},
    {"imgSeek", {41, 10, 76, 11}, Sample::SeekFill},
    {"imgTop", {5, 36, 175, 120}, Sample::PairPicture},
    {"imgBottom", {5, 161, 175, 115}, Sample::PairPicture},
    {"imgSpot", {122, 113, 17, 17}, Sample::Spot},
    {"imgDifferenceTop", {116, 107, 30, 30}, Sample::DifferenceRing},
    {"imgDifferenceBottom", {116, 232, 30, 30}, Sample::DifferenceRing},
};

// imgExit is the one element not stretched, so a picture the user gives it is shown at its own
// size, centred in its 30 by 30 place.
const MockupElement Result[] = {
    {"imgResultBackground", {0, 0, 185, 281}, Sample::GameBackdrop},
    {"imgResultDialog", {0, 85, 185, 111}, Sample::ResultPanel},
    {"imgExit", {31, 152, 30, 30}, Sample::ExitButton, false},
    {"imgReplay", {78, 152, 30, 30}, Sample::ReplayButton},
    {"imgNext", {125, 152, 30, 30}, Sample::NextButton},
};

} // namespace

// The spans view static arrays, so they stay valid for the life of the program.
std::span<const MockupElement> WelcomeMockup() {
    return Welcome;
}

std::span<const MockupElement> GameMockup() {
    return Game;
}

std::span<const MockupElement> ResultMockup() {
    return Result;
}

TScreenMockup::TScreenMockup(std::span<const MockupElement> elements, QWidget* parent)
    : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // Two extra pixels in each direction hold the 1-pixel box border. Each element is then shifted
    // by (1, 1), so imgPlay at (78, 236) lands at (79, 237).
    setFixedSize(ScreenSize + QSize(2, 2));
    for (const MockupElement& element : elements) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(element.name));
        label->setGeometry(element.rect.translated(1, 1));
        label->setScaledContents(element.stretched);
        label->setAlignment(Qt::AlignCenter);
        // Each sample is drawn at its element's own size, so every element starts exactly filled
        // whether stretched or not.
        label->setPixmap(SamplePicture(element.sample, element.rect.size()));
    }
}

bool TScreenMockup::setPicture(const QString& element, const QImage& picture) {
    // Only direct children are searched, and those are the element labels. An unknown name returns
    // false and changes nothing. The new picture is not scaled here: stretched labels scale it and
    // the others clip it.
    auto* label = findChild<QLabel*>(element, Qt::FindDirectChildrenOnly);
    if (!label)
        return false;
    label->setPixmap(QPixmap::fromImage(picture));
    return true;
}

} // namespace quarmel
