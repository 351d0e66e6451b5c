#pragma once

#include "designer/SamplePictures.h"

#include <QFrame>
#include <QRect>
#include <span>

class QImage;

namespace quarmel {

// One picture of a mock-up: its name, its place on the 185 by 281 screen and the sample it
// starts with. A stretched element fills its place; the others show the picture at its own size,
// centred and clipped.
struct MockupElement {
    const char* name;
    QRect rect;
    Sample sample;
    bool stretched = true;
};

// The elements of the three game screens, back to front.
std::span<const MockupElement> WelcomeMockup();
std::span<const MockupElement> GameMockup();
std::span<const MockupElement> ResultMockup();

// A small picture of a game screen built from its elements. Each element is a child label named
// as the element, so that the designer can put the user's pictures into it.
class TScreenMockup : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize ScreenSize{185, 281};

    TScreenMockup(std::span<const MockupElement> elements, QWidget* parent = nullptr);

    // Shows picture in the element of that name; false when this mock-up has no such element.
    bool setPicture(const QString& element, const QImage& picture);
};

} // namespace quarmel
