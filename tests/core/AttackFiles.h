#pragma once

// Hand-made files of the kind a stranger may send, shared by the test programs.

#include <QByteArray>

namespace quarmel::test {

// 35 bytes: a GIF whose screen and frame claim 8192 x 8192 pixels, with two palette colours
// and one LZW code.
inline QByteArray TinyGifClaimingHugeSize() {
    const QByteArray side("\x00\x20", 2); // 8192, least significant byte first
    return "GIF89a" + side + side + QByteArray("\x80\x00\x00", 3) + QByteArray(6, '\x7f') + "," +
           QByteArray(4, 0) + side + side + QByteArray(1, 0) +
           QByteArray("\x02\x02\x4c\x01\x00;", 6);
}

// The decoders' reason for refusing such a file.
inline constexpr char TooSmallForHugePicture[] =
    "the file is too small for a picture of 8192 x 8192 pixels";

} // namespace quarmel::test
