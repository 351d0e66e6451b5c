#pragma once

#include <QPixmap>
#include <QSize>

namespace quarmel {

// The designer's title picture: two pictures, a difference circled in the second, drawn at
// size.
QPixmap DesignerIcon(QSize size);

} // namespace quarmel
