#include "publish/PictureCodec.h"

#include "lang/LangStrings.h"
#include "publish/PictureFormats.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace quarmel {

namespace {

struct FormatReader {
    PictureKind kind;
    QByteArrayView signature;
    PictureSize (*probe)(const QByteArray&);
    Picture (*decode)(const QByteArray&);
};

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

// Runs one operation of the reader fitting the file's content; errors name the file.
template <typename Result>
Result readPicture(const QString& path, Result (*FormatReader::*operation)(const QByteArray&)) {
    const QByteArray data = ReadWholeFile(path);
    const FormatReader* reader = readerFor(data);
    try {
        if (data.isEmpty())
            throw Error(QStringLiteral("the file is empty"));
        if (!reader)
            throw Error(QStringLiteral("it is not a PNG, JPEG or GIF picture"));
        return (reader->*operation)(data);
    } catch (const Error& error) {
        throw Error(LangText(120, path, error.message()));
    }
}

bool encodesAsJpeg(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == u"jpg" || extension == u"jpeg";
}

void checkPixelBuffer(const Picture& picture) {
    CheckPictureDimensions(picture.width, picture.height);
    if (picture.rgba.size() != size_t{4} * size_t(picture.width) * size_t(picture.height))
        throw Error(QStringLiteral("the pixel data do not match the picture size"));
}

bool isSameFile(const QFileInfo& source, const QString& dest) {
    const QFileInfo destInfo(dest);
    return destInfo.exists() && destInfo.canonicalFilePath() == source.canonicalFilePath();
}

bool copyUnchanged(const QString& source, const QString& dest) {
    try {
        WriteFileSafely(dest, ReadWholeFile(source));
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

Picture PictureFromImage(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    Picture picture{rgba.width(), rgba.height(), {}};
    const auto rowBytes = static_cast<size_t>(rgba.width()) * 4;
    picture.rgba.reserve(rowBytes * static_cast<size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        picture.rgba.insert(picture.rgba.end(), rgba.constScanLine(y),
                            rgba.constScanLine(y) + rowBytes);
    return picture;
}

void CheckPictureDimensions(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        throw Error(QStringLiteral("the picture has no pixels"));
    if (width * height > MaxPicturePixels)
        throw Error(QStringLiteral("the picture is larger than %1 megapixels")
                        .arg(MaxPicturePixels / (1024 * 1024)));
}

PictureKind PictureKindOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureKind::Unknown;
    const FormatReader* reader = readerFor(file.read(8));
    return reader ? reader->kind : PictureKind::Unknown;
}

PictureSize ProbePictureSize(const QString& path) {
    return readPicture(path, &FormatReader::probe);
}

Picture DecodePicture(const QString& path) {
    return readPicture(path, &FormatReader::decode);
}

void EncodePicture(const Picture& picture, const QString& path) {
    QByteArray data;
    try {
        checkPixelBuffer(picture);
        data = encodesAsJpeg(path) ? EncodeJpeg(picture) : EncodePng(picture);
    } catch (const Error& error) {
        throw Error(LangText(122, path, error.message()));
    }
    WriteFileSafely(path, data);
}

bool ConvertPicture(const QString& source, const QString& dest) {
    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || !sourceInfo.isFile())
        throw Error(LangText(70, source));
    if (isSameFile(sourceInfo, dest))
        return true;
    if (PictureKindOfFile(source) == PictureKind::Unknown)
        return sourceInfo.size() > 0 && copyUnchanged(source, dest);
    try {
        EncodePicture(DecodePicture(source), dest);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace quarmel
