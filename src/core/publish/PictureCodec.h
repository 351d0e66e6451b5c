#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QImage;

namespace quarmel {

// A decoded picture: 8-bit red, green, blue and alpha per pixel (alpha not premultiplied),
// rows from top to bottom without padding, so rgba holds width * height * 4 bytes.
struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;

    friend bool operator==(const Picture&, const Picture&) = default;
};

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The pixels of a Qt image of any format (a null image gives an empty picture).
Picture PictureFromImage(const QImage& image);
// A Qt image holding the picture's pixels without copying them (an empty picture gives a null
// image).
QImage ImageFromPicture(Picture picture);

// The picture kinds the codec reads, told by the file's first bytes, never by its name.
enum class PictureKind { Unknown, Png, Jpeg, Gif };

// The largest picture the codec handles, in pixels (a 48-megapixel photo fits).
inline constexpr std::int64_t MaxPicturePixels = 64 * 1024 * 1024;

// The kind of the picture in path; Unknown also when the file cannot be read.
PictureKind PictureKindOfFile(const QString& path);

// Width and height of a PNG, JPEG or GIF picture (a GIF's logical screen), read from its
// headers without decoding the pixels. Raises Error when the file is no such picture.
PictureSize ProbePictureSize(const QString& path);

// Decodes a PNG (every colour type, bit depth and interlacing, palette and transparency),
// JPEG (greyscale, colour or CMYK; baseline or progressive) or GIF (the first frame on the
// logical screen, with its transparency) picture. A truncated or damaged picture raises Error.
Picture DecodePicture(const QString& path);

// A picture decoded at a reduced size, and the size of the whole picture.
struct ReducedPicture {
    Picture picture;
    PictureSize wholeSize;
};

// Decodes the picture in path as DecodePicture does, checking the whole file, but lets the
// JPEG decoder reduce a large JPEG by the largest of its factors (a half, a quarter, an eighth)
// that keeps it at least as wide or as high as box: fitted into the box, the reduced picture
// is never enlarged, so it shows there as sharp as the whole one. Other kinds, and JPEGs too
// small to reduce, come whole.
ReducedPicture DecodePictureReduced(const QString& path, PictureSize box);

// Encodes picture to path as JPEG when the extension, in any letter case, is ".jpg" or
// ".jpeg", as PNG for every other extension. The file is replaced atomically: on failure an
// earlier file stays as it was and no partial file is left. Raises Error on failure.
void EncodePicture(const Picture& picture, const QString& path);

// Writes the picture source to dest, re-encoded as the extension of dest asks (see
// EncodePicture), keeping its size; a JPEG going to a JPEG is copied byte for byte; nothing
// when both name the same file. Only a picture that decodes whole gets through: any other file
// (of another kind, damaged, or no picture at all) raises Error with the decoder's reason, as
// does a dest that cannot be written, and dest is then left as it was. A source that does not
// exist raises Error entry 70.
void ConvertPicture(const QString& source, const QString& dest);

} // namespace quarmel
