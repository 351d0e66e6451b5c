#pragma once

#include "lang/Text.h"

#include <QSize>
#include <span>

class QWebEngineView;

namespace quarmel {

// A screen the game page lays out for: its name and its size in the page's pixels.
struct ScreenShape {
    Text name;
    QSize size;
};

// The phone and tablet screens the game is shown on, first the default one.
std::span<const ScreenShape> ScreenShapes();

// Places view in the middle of a room of that size, showing a page of shape at its size when
// there is room for it, else scaled down to fit (no smaller than the web engine's smallest zoom).
void FitShape(QWebEngineView& view, QSize shape, QSize room);

} // namespace quarmel
