#pragma once

#include "publish/PictureCodec.h"

#include <optional>

namespace quarmel {

// For two pictures of one size that each use at most 256 colours (as GIF pictures do, each
// with a palette of its own), the right picture with every pixel that the two palettes could
// have made of one and the same colour given the left picture's colour: where the right
// palette's colour and the left one's both are the nearest palette colour to some colour
// between them (and the two are near), the pictures may have shown that colour before they
// were reduced to their palettes, and the difference is the palettes' rather than the
// pictures'. Nothing for other pictures.
std::optional<Picture> MatchedToLeftPalette(const Picture& left, const Picture& right);

} // namespace quarmel
