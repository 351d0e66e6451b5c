/*
 * Reads PNG, JPEG and GIF files, told apart by their leading bytes, through the format back ends,
 * and writes pictures as JPEG or PNG by the target's extension. Each read passes readPictureFile
 * (kind and size checks), then readerFor picks a back end, and readPicture adds the file's path to
 * any back-end error. ConvertPicture chains these: it checks the source and copies a whole JPEG
 * going to a JPEG unchanged. Any other conversion it decodes and re-encodes through EncodePicture.
 * Qt images convert to and from the Picture layout.
 */
#include "publish/PictureCodec.h"

#include "lang/LangStrings.h"
#include "publish/PictureFormats.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <memory>

namespace quarmel {

namespace {

struct FormatReader {
    PictureKind kind;
    QByteArrayView signature;
    PictureSize (*probe)(const QByteArray&);
    Picture (*decode)(const QByteArray&);
};

// GIF appears twice because its two versions have different signatures; readerFor takes the first
// match in this order.
const FormatReader Readers[] = {
    {PictureKind::Png, "\x89PNG\r\n\x1a\n", ProbePng, DecodePng},
    {PictureKind::Jpeg, "\xff\xd8\xff", ProbeJpeg, DecodeJpeg},
    {PictureKind::Gif, "GIF87a", ProbeGif, DecodeGif},
    {PictureKind::Gif, "GIF89a", ProbeGif, DecodeGif},
};

// The reader whose signature the data begin with; data cut short inside a signature still
// count as that kind (a damaged picture of it).
const FormatReader* readerFor(QByteArrayView data) {
    if (data.isEmpty())
        return nullptr;
    for (const FormatReader& reader : Readers)
        if (reader.signature.startsWith(data.first(std::min(data.size(), reader.signature.size()))))
            return &reader;
    return nullptr;
}

// No picture the codec takes needs more: a device or a huge file named as a picture is never
// read into memory.
constexpr qint64 MaxPictureFileBytes = 512 * 1024 * 1024;

QByteArray readPictureFile(const QString& path) {
    const QFileInfo info(path);
    // A folder or device is refused before its size or contents are read.
    if (info.exists() && !info.isFile())
        throw Error(LangText(Text::CannotOpenFile, path, QStringLiteral("it is not a file")));
    // Checked before reading, so a file over 512 MB is never loaded into memory.
    if (info.size() > MaxPictureFileBytes)
        throw Error(LangText(Text::CannotOpenFile, path,
                             QStringLiteral("the file is larger than %1 MB")
                                 .arg(MaxPictureFileBytes / (1024 * 1024))));
    return ReadWholeFile(path);
}

// Runs read(reader, data) with the reader fitting the file's content; errors name the file.
template <typename Read> auto readPicture(const QString& path, Read read) {
    const QByteArray data = readPictureFile(path);
    const FormatReader* reader = readerFor(data);
    try {
        if (data.isEmpty())
            throw Error(QStringLiteral("the file is empty"));
        if (!reader)
            throw Error(QStringLiteral("it is not a PNG, JPEG or GIF picture"));
        return read(*reader, data);
    } catch (const Error& error) {
        throw Error(LangText(Text::CannotOpenFile, path, error.message()));
    }
}

bool encodesAsJpeg(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == u"jpg" || extension == u"jpeg";
}

void checkPixelBuffer(const Picture& picture) {
    CheckPictureDimensions(picture.width, picture.height);
    // A 3 x 2 picture must carry exactly 24 bytes; any other count is refused before it reaches an
    // encoder.
    if (picture.rgba.size() != size_t{4} * size_t(picture.width) * size_t(picture.height))
        throw Error(QStringLiteral("the pixel data do not match the picture size"));
}

bool isSameFile(const QFileInfo& source, const QString& dest) {
    const QFileInfo destInfo(dest);
    // Canonical paths resolve links and relative parts; dest must exist, as a missing file has no
    // canonical path.
    return destInfo.exists() && destInfo.canonicalFilePath() == source.canonicalFilePath();
}

// A JPEG wanted as a JPEG keeps its bytes, without decoding or loss, when its header reads and
// it ends with its end marker. Any other (cut short, or with data after the picture) is not
// copied: it goes through the decoder, so nothing but a whole picture enters the package.
bool copyWholeJpeg(const QString& source, const QString& dest) {
    const QByteArray data = readPictureFile(source);
    const FormatReader* reader = readerFor(data);
    // False lets ConvertPicture decode instead, which raises for a file that is no JPEG.
    if (!reader || reader->kind != PictureKind::Jpeg || !data.endsWith("\xff\xd9"))
        return false;
    try {
        ProbeJpeg(data);
    } catch (const Error& error) {
        throw Error(LangText(Text::CannotOpenFile, source, error.message()));
    }
    WriteFileSafely(dest, data);
    return true;
}

} // namespace

Picture PictureFromImage(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    Picture picture{rgba.width(), rgba.height(), {}};
    // Copies only width * 4 bytes of each scan line, so no line padding enters rgba.
    const auto rowBytes = static_cast<size_t>(rgba.width()) * 4;
    picture.rgba.reserve(rowBytes * static_cast<size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        picture.rgba.insert(picture.rgba.end(), rgba.constScanLine(y),
                            rgba.constScanLine(y) + rowBytes);
    return picture;
}

QImage ImageFromPicture(Picture picture) {
    if (picture.rgba.empty())
        return {};
    using Pixels = std::vector<std::uint8_t>;
    auto pixels = std::make_unique<Pixels>(std::move(picture.rgba));
    const QImage image(
        pixels->data(), picture.width, picture.height, qsizetype{picture.width} * 4,
        QImage::Format_RGBA8888, [](void* owned) { delete static_cast<Pixels*>(owned); },
        pixels.get());
    // The cleanup function owns the pixels only for a valid image; for a null one the unique_ptr
    // frees them on return.
    if (!image.isNull())
        pixels.release(); // the image owns them now
    return image;
}

void CheckPictureDimensions(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        throw Error(QStringLiteral("the picture has no pixels"));
    // With 64 Mi pixels as limit, 8000 x 6000 passes and 10000 x 8000 is refused; int64 operands
    // keep the product from overflowing.
    if (width * height > MaxPicturePixels)
        throw Error(QStringLiteral("the picture is larger than %1 megapixels")
                        .arg(MaxPicturePixels / (1024 * 1024)));
}

void CheckPictureFitsData(std::int64_t width, std::int64_t height, qsizetype dataSize,
                          std::int64_t pixelsPerByte) {
    // With 100 pixels per byte, a 1000 x 1000 picture needs at least 10 000 bytes of data.
    if (width * height / pixelsPerByte > dataSize)
        throw Error(QStringLiteral("the file is too small for a picture of %1 x %2 pixels")
                        .arg(width)
                        .arg(height));
}

PictureKind PictureKindOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureKind::Unknown;
    // Only eight bytes are read; a shorter file still gets a kind when its bytes begin a
    // signature, and an empty one is Unknown.
    const FormatReader* reader = readerFor(file.read(8));
    return reader ? reader->kind : PictureKind::Unknown;
}

PictureSize ProbePictureSize(const QString& path) {
    return readPicture(path, [](const FormatReader& reader, const QByteArray& data) {
        return reader.probe(data);
    });
}

Picture DecodePicture(const QString& path) {
    return readPicture(path, [](const FormatReader& reader, const QByteArray& data) {
        return reader.decode(data);
    });
}

ReducedPicture DecodePictureReduced(const QString& path, PictureSize box) {
    return readPicture(path, [box](const FormatReader& reader, const QByteArray& data) {
        // Only JPEG can be reduced; other kinds come whole, with their own size as the whole size.
        if (reader.kind == PictureKind::Jpeg)
            return DecodeJpegReduced(data, box);
        Picture picture = reader.decode(data);
        const PictureSize size{picture.width, picture.height};
        return ReducedPicture{std::move(picture), size};
    });
}

void EncodePicture(const Picture& picture, const QString& path) {
    QByteArray data;
    try {
        checkPixelBuffer(picture);
        // Check and encoding errors get the target path added; errors of the write itself pass out
        // unchanged.
        data = encodesAsJpeg(path) ? EncodeJpeg(picture) : EncodePng(picture);
    } catch (const Error& error) {
        throw Error(LangText(Text::CannotWriteFile, path, error.message()));
    }
    WriteFileSafely(path, data);
}

void ConvertPicture(const QString& source, const QString& dest) {
    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || !sourceInfo.isFile())
        throw Error(LangText(Text::PictureMissing, source));
    // Tested before any decoding, so converting a file onto itself never rewrites it.
    if (isSameFile(sourceInfo, dest))
        return;
    if (encodesAsJpeg(dest) && copyWholeJpeg(source, dest))
        return;
    EncodePicture(DecodePicture(source), dest);
}

} // namespace quarmel
