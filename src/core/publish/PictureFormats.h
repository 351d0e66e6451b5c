#pragma once

// The format back ends of the picture codec. They work on whole files held in memory and
// raise Error carrying only the reason; PictureCodec adds the file's path.

#include "publish/PictureCodec.h"

#include <QByteArray>
#include <csetjmp>

namespace quarmel {

// Runs step with jump as the landing place of the C library's error longjmp; false when the
// library jumped there. The jump skips the frames of step, so step keeps every object with a
// destructor outside itself (in the caller's session), and nothing else may throw out of
// library callbacks.
template <typename Step> bool RunGuarded(std::jmp_buf& jump, Step&& step) {
    if (setjmp(jump))
        return false;
    step();
    return true;
}

// Raises Error unless both sides are positive and the picture stays within MaxPicturePixels.
void CheckPictureDimensions(std::int64_t width, std::int64_t height);

// Raises Error when data of dataSize bytes cannot hold a picture of width x height pixels,
// no byte of the format's compressed data standing for more than pixelsPerByte of them: a
// small file claiming a huge picture is refused before memory is set aside for it.
void CheckPictureFitsData(std::int64_t width, std::int64_t height, qsizetype dataSize,
                          std::int64_t pixelsPerByte);

PictureSize ProbePng(const QByteArray& data);
Picture DecodePng(const QByteArray& data);
// 8-bit RGB when every pixel is opaque, 8-bit RGBA otherwise; zlib level 1, run-length
// matching and the Paeth filter (fast, and within 2% of the library's default sizes).
QByteArray EncodePng(const Picture& picture);

PictureSize ProbeJpeg(const QByteArray& data);
Picture DecodeJpeg(const QByteArray& data);
// See DecodePictureReduced.
ReducedPicture DecodeJpegReduced(const QByteArray& data, PictureSize box);
// Baseline colour JPEG at JpegQuality; translucent pixels are laid on white.
QByteArray EncodeJpeg(const Picture& picture);
inline constexpr int JpegQuality = 90;

PictureSize ProbeGif(const QByteArray& data);
Picture DecodeGif(const QByteArray& data);

} // namespace quarmel
