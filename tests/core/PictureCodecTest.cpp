#include "publish/PictureCodec.h"

#include "AttackFiles.h"
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <png.h>
#include <zlib.h>

using namespace quarmel;
using namespace quarmel::test;

namespace {

// A small drawn picture: a gradient, shapes and lines; translucent shapes when asked.
QImage scene(int width, int height, bool translucent = false) {
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(90, 150, 230, translucent ? 200 : 255));
    sky.setColorAt(1, QColor(250, 230, 180, translucent ? 60 : 255));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40, translucent ? 128 : 255));
    painter.drawEllipse(QRectF(width * 0.1, height * 0.2, width * 0.3, height * 0.4));
    painter.setBrush(QColor(30, 120, 50));
    painter.drawRect(QRectF(width * 0.5, height * 0.5, width * 0.4, height * 0.3));
    painter.setPen(QPen(QColor(20, 20, 20), 2));
    painter.drawLine(0, height - 1, width - 1, 0);
    return image;
}

struct Difference {
    int largest = 256; // of any channel of any pixel; 256 for pictures of different sizes
    double mean = 256;
};

Difference differenceOf(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return {};
    Difference difference{0, 0};
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        const int channel = std::abs(a.rgba[i] - b.rgba[i]);
        difference.largest = std::max(difference.largest, channel);
        difference.mean += channel;
    }
    difference.mean /= static_cast<double>(a.rgba.size());
    return difference;
}

QByteArray jpegBytes(const QImage& image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

// One file of each kind the codec reads.
struct SampleFile {
    const char* name;
    QByteArray bytes;
    int trailerBytes; // at the end, that a reader stopping after the picture never needs
};

std::vector<SampleFile> sampleFiles() {
    const QByteArray oneFrame = GifBytes({.interlaced = true, .transparent = 2});
    const QByteArray twoFrames =
        GifBytes({.interlaced = true, .transparent = 2, .secondFrame = true});
    return {
        {"interlaced.png", PngBytes({PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, 61, 47}), 0},
        {"baseline.jpg", jpegBytes(scene(64, 48)), 0},
        {"progressive.jpg", jpegBytes(scene(64, 48), true), 0},
        // The second frame and the one-byte trailer are never read.
        {"frames.gif", twoFrames, static_cast<int>(twoFrames.size() - oneFrame.size()) + 1},
    };
}

} // namespace

class PictureCodec : public TempFolderTest {
protected:
    QString save(const QString& name, const QByteArray& bytes) {
        writeFile(path(name), bytes);
        return path(name);
    }
};

TEST_F(PictureCodec, ReadsEveryPngColourTypeDepthInterlacingAndTransparency) {
    const struct {
        int colorType;
        std::vector<int> depths;
        bool mayHaveTransparencyChunk;
    } kinds[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}, {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {PNG_COLOR_TYPE_RGB, {8, 16}, true},           {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},
    };
    for (const auto& kind : kinds)
        for (const int depth : kind.depths)
            for (const bool interlaced : {false, true})
                for (const bool transparency : {false, true}) {
                    if (transparency && !kind.mayHaveTransparencyChunk)
                        continue;
                    SCOPED_TRACE(testing::Message()
                                 << "colour type " << kind.colorType << ", depth " << depth
                                 << ", interlaced " << interlaced << ", tRNS " << transparency);
                    const PngFixture fixture{kind.colorType, depth, interlaced, transparency};
                    const Picture picture = DecodePicture(save("in.png", PngBytes(fixture)));
                    // 16-bit samples may round either way to 8 bits.
                    EXPECT_LE(differenceOf(picture, {37, 23, PngPixels(fixture)}).largest,
                              depth == 16 ? 1 : 0);
                }
}

TEST_F(PictureCodec, ReadsColourGreyAndProgressiveJpegs) {
    const QImage colour = scene(120, 90);
    const struct {
        const char* name;
        QImage image;
        bool progressive;
    } cases[] = {
        {"colour", colour, false},
        {"grey", colour.convertToFormat(QImage::Format_Grayscale8), false},
        {"progressive", colour, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = save("in.jpg", jpegBytes(c.image, c.progressive));
        const Picture picture = DecodePicture(file);
        EXPECT_EQ(picture.width, 120);
        EXPECT_EQ(picture.height, 90);
        EXPECT_LE(differenceOf(picture, PictureFromImage(QImage(file))).largest, 2);
        EXPECT_LT(differenceOf(picture, PictureFromImage(c.image)).mean, 3.0);
    }
}

TEST_F(PictureCodec, ReadsAdobeCmykJpegs) {
    const std::uint8_t blocks[4][3] = {{255, 255, 255}, {200, 30, 40}, {20, 160, 60}, {40, 40, 40}};
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            rgb.insert(rgb.end(), blocks[(y / 16) * 2 + x / 16], blocks[(y / 16) * 2 + x / 16] + 3);
    const Picture picture = DecodePicture(save("cmyk.jpg", CmykJpegBytes(32, 32, rgb)));
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 32);
    for (int block = 0; block < 4; ++block) {
        const size_t centre = ((block / 2 * 16 + 8) * 32 + block % 2 * 16 + 8) * 4;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(picture.rgba[centre + channel], blocks[block][channel], 4) << block;
        EXPECT_EQ(picture.rgba[centre + 3], 255);
    }
}

TEST_F(PictureCodec, ReadsTheFirstGifFrameOnItsScreenWithTransparency) {
    const GifFixture cases[] = {
        {},
        {.interlaced = true},
        {.transparent = 3},
        {.left = 5, .top = 4, .width = 20, .height = 15, .transparent = 0, .localPalette = true},
        {.left = 30, .top = 20, .width = 20, .height = 15}, // reaches beyond the screen
        {.interlaced = true, .transparent = 7, .secondFrame = true},
    };
    for (const GifFixture& fixture : cases) {
        SCOPED_TRACE(testing::Message() << "frame at " << fixture.left << "," << fixture.top
                                        << " interlaced " << fixture.interlaced);
        const Picture picture = DecodePicture(save("in.gif", GifBytes(fixture)));
        Picture expected{fixture.screenWidth, fixture.screenHeight,
                         std::vector<std::uint8_t>(size_t{40} * 30 * 4)};
        for (int y = fixture.top; y < std::min(30, fixture.top + fixture.height); ++y)
            for (int x = fixture.left; x < std::min(40, fixture.left + fixture.width); ++x) {
                const int index = (x - fixture.left + 2 * (y - fixture.top)) % 16;
                if (index == fixture.transparent)
                    continue;
                const auto colour = GifPaletteColour(index, fixture.localPalette);
                std::copy(colour.begin(), colour.end(), expected.rgba.begin() + (y * 40 + x) * 4);
                expected.rgba[(y * 40 + x) * 4 + 3] = 255;
            }
        EXPECT_EQ(picture, expected);
    }
}

TEST_F(PictureCodec, TellsKindAndSizeFromTheContentAlone) {
    const struct {
        const char* name;
        QByteArray bytes;
        PictureKind kind;
        PictureSize size;
    } cases[] = {
        {"png.gif",
         PngBytes({PNG_COLOR_TYPE_PALETTE, 4, true, true, 301, 7}),
         PictureKind::Png,
         {301, 7}},
        {"jpeg.png", jpegBytes(scene(120, 90)), PictureKind::Jpeg, {120, 90}},
        {"gif.jpg",
         GifBytes({.screenWidth = 70, .screenHeight = 50, .width = 10, .height = 10}),
         PictureKind::Gif,
         {70, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = save(c.name, c.bytes);
        EXPECT_EQ(PictureKindOfFile(file), c.kind);
        EXPECT_EQ(ProbePictureSize(file), c.size);
        const Picture picture = DecodePicture(file);
        EXPECT_EQ((PictureSize{picture.width, picture.height}), c.size);
    }
    EXPECT_EQ(PictureKindOfFile(save("text.png", "hello")), PictureKind::Unknown);
    EXPECT_EQ(PictureKindOfFile(path("missing.png")), PictureKind::Unknown);
}

TEST_F(PictureCodec, WritesPngOrJpegByTheExtensionInAnyLetterCase) {
    const Picture picture = PictureFromImage(scene(160, 120));
    const struct {
        const char* name;
        PictureKind kind;
    } cases[] = {
        {"a.png", PictureKind::Png},     {"b.PNG", PictureKind::Png},
        {"c.jpg", PictureKind::Jpeg},    {"d.JPG", PictureKind::Jpeg},
        {"e.jpeg", PictureKind::Jpeg},   {"f.JpEg", PictureKind::Jpeg},
        {"g.gif", PictureKind::Png},     {"h", PictureKind::Png},
        {"i.jpg.png", PictureKind::Png},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncodePicture(picture, path(c.name));
        EXPECT_EQ(PictureKindOfFile(path(c.name)), c.kind);
        const Picture decoded = DecodePicture(path(c.name));
        if (c.kind == PictureKind::Png) {
            EXPECT_EQ(decoded, picture);
        } else {
            EXPECT_EQ((PictureSize{decoded.width, decoded.height}), (PictureSize{160, 120}));
            EXPECT_LT(differenceOf(decoded, picture).mean, 2.0);
        }
    }
}

TEST_F(PictureCodec, PngKeepsTranslucencyAndLeavesAlphaOutWhenOpaque) {
    const struct {
        bool translucent;
        char colourType; // byte 25 of the file, in the header chunk
    } cases[] = {{false, 2}, {true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translucent ? "translucent" : "opaque");
        const Picture picture = PictureFromImage(scene(50, 40, c.translucent));
        EncodePicture(picture, path("out.png"));
        EXPECT_EQ(readFile(path("out.png")).at(25), c.colourType);
        EXPECT_EQ(DecodePicture(path("out.png")), picture);
        EXPECT_EQ(PictureFromImage(QImage(path("out.png"))), picture);
    }
}

TEST_F(PictureCodec, JpegLaysTranslucentPixelsOnWhite) {
    Picture picture{16, 16, {}};
    for (int i = 0; i < 16 * 16; ++i)
        picture.rgba.insert(picture.rgba.end(),
                            {255, 0, 0, static_cast<std::uint8_t>(i < 128 ? 0 : 128)});
    EncodePicture(picture, path("out.jpg"));
    const Picture decoded = DecodePicture(path("out.jpg"));
    const std::uint8_t clear[] = {255, 255, 255, 255}, half[] = {255, 127, 127, 255};
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_NEAR(decoded.rgba[4 * 16 * 2 + channel], clear[channel], 3);
        EXPECT_NEAR(decoded.rgba[4 * 16 * 13 + channel], half[channel], 3);
    }
}

TEST_F(PictureCodec, FailedWritesLeaveNoFileAndKeepTheOldOne) {
    const Picture good = PictureFromImage(scene(20, 10));
    const Picture cases[] = {
        {20, 10, std::vector<std::uint8_t>(20 * 10 * 4 - 1)},
        {0, 10, {}},
        {100000, 100000, {}},
    };
    for (const char* name : {"new.png", "new.jpg"})
        for (const Picture& bad : cases) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(errorOf([&] { EncodePicture(bad, path(name)); }).contains(path(name)));
            EXPECT_FALSE(QFileInfo::exists(path(name)));
        }
    EncodePicture(good, path("old.png"));
    const QByteArray old = readFile(path("old.png"));
    EXPECT_FALSE(errorOf([&] { EncodePicture(cases[0], path("old.png")); }).isEmpty());
    EXPECT_EQ(readFile(path("old.png")), old);
    EXPECT_FALSE(errorOf([&] { EncodePicture(good, path("no/folder/x.png")); }).isEmpty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"old.png"});
}

TEST_F(PictureCodec, TruncatedPicturesRaiseErrorsNamingTheFile) {
    for (const SampleFile& sample : sampleFiles()) {
        const qsizetype whole = sample.bytes.size() - sample.trailerBytes;
        std::vector<qsizetype> lengths = {whole - 1, whole - 2, 1, 5};
        for (qsizetype length = 0; length < whole; length += whole / 50 + 1)
            lengths.push_back(length);
        for (const qsizetype length : lengths) {
            SCOPED_TRACE(testing::Message() << sample.name << " cut to " << length);
            const QString file = save(sample.name, sample.bytes.left(length));
            EXPECT_TRUE(errorOf([&] {
                            DecodePicture(file);
                        }).startsWith(LangText(Text::CannotOpenFile, file, "")));
        }
        EXPECT_NO_THROW(DecodePicture(save(sample.name, sample.bytes.left(whole))));
    }
}

TEST_F(PictureCodec, DamagedHeadersAndChecksumsRaiseErrors) {
    QByteArray png = PngBytes({});
    png[png.indexOf("IDAT") + 10] = static_cast<char>(png[png.indexOf("IDAT") + 10] ^ 0x55);
    QByteArray jpeg = jpegBytes(scene(30, 20));
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    jpeg[frame + 5] = jpeg[frame + 6] = 0; // height 0
    QByteArray gif = GifBytes({});
    gif[6] = gif[7] = 0; // screen width 0
    const QByteArray huge = PngBytes({PNG_COLOR_TYPE_GRAY, 1, false, false, 20000, 5000});
    for (const QByteArray& bytes : {png, jpeg, gif, huge, QByteArray(), QByteArray("GIF89a")})
        EXPECT_TRUE(errorOf([&] { DecodePicture(save("bad", bytes)); }).contains(path("bad")));
    EXPECT_FALSE(errorOf([&] { DecodePicture(path("missing.png")); }).isEmpty());
}

// Random damage must end in a picture of consistent size or in Error, never in a crash or a
// memory fault (the tests also run under AddressSanitizer).
TEST_F(PictureCodec, RandomDamageNeverCrashes) {
    QRandomGenerator random(20240613);
    for (const SampleFile& sample : sampleFiles())
        for (int round = 0; round < 150; ++round) {
            QByteArray bytes = sample.bytes;
            for (int hits = 1 + random.bounded(4); hits > 0; --hits)
                bytes[random.bounded(bytes.size())] = static_cast<char>(random.bounded(256));
            const QString file = save(sample.name, bytes);
            try {
                const Picture picture = DecodePicture(file);
                EXPECT_EQ(picture.rgba.size(), size_t(picture.width) * picture.height * 4);
            } catch (const Error&) {
            }
        }
}

TEST_F(PictureCodec, ConvertReencodesByTheDestinationExtensionKeepingTheSize) {
    const QString sources[] = {
        save("palette.png", PngBytes({PNG_COLOR_TYPE_PALETTE, 8, true, true, 90, 70})),
        save("photo.jpg", jpegBytes(scene(90, 70))),
        save("frame.gif", GifBytes({.screenWidth = 90, .screenHeight = 70, .transparent = 1})),
    };
    for (const QString& source : sources)
        for (const char* name : {"out.png", "out.JPG", "out.jpeg"}) {
            SCOPED_TRACE(testing::Message() << source.toStdString() << " to " << name);
            QFile::remove(path(name));
            ASSERT_NO_THROW(ConvertPicture(source, path(name)));
            EXPECT_EQ(PictureKindOfFile(path(name)),
                      QString(name).endsWith(".png") ? PictureKind::Png : PictureKind::Jpeg);
            EXPECT_EQ(ProbePictureSize(path(name)), (PictureSize{90, 70}));
            if (QString(name).endsWith(".png")) {
                EXPECT_EQ(DecodePicture(path(name)), DecodePicture(source));
            }
        }
}

TEST_F(PictureCodec, ConvertRaisesTheMissingPictureMessage) {
    for (const QString& source : {path("missing.png"), QString(), folder()})
        EXPECT_EQ(errorOf([&] { ConvertPicture(source, path("out.png")); }),
                  LangText(Text::PictureMissing, source));
    EXPECT_FALSE(QFileInfo::exists(path("out.png")));
}

TEST_F(PictureCodec, ConvertOntoItselfChangesNothing) {
    const QByteArray bytes = jpegBytes(scene(30, 20));
    const QString file = save("same.png", bytes); // a JPEG under a PNG name stays as it is
    EXPECT_NO_THROW(ConvertPicture(file, file));
    EXPECT_NO_THROW(ConvertPicture(file, folder() + "./same.png"));
    EXPECT_EQ(readFile(file), bytes);
}

// Only a picture that decodes whole may enter a package: any other file a project names (a
// private key, a system file, a picture of another kind) stays out, and the reason is told.
TEST_F(PictureCodec, ConvertRefusesFilesThatAreNoPictureKeepingTheDestination) {
    ASSERT_TRUE(scene(30, 20).save(path("in.bmp"), "BMP"));
    QDir().mkpath(path("sub"));
    const QString notPicture = "it is not a PNG, JPEG or GIF picture";
    const QString sources[] = {
        path("in.bmp"),
        save("id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"),
        path("sub/../id_rsa"),
    };
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        writeFile(path("out.png"), "older");
        EXPECT_EQ(errorOf([&] { ConvertPicture(source, path("out.png")); }),
                  LangText(Text::CannotOpenFile, source, notPicture));
        EXPECT_EQ(readFile(path("out.png")), "older");
    }
}

// A damaged picture of a known kind is never passed on as it is: the game would show it
// broken or not at all. The decoder's reason is told.
TEST_F(PictureCodec, ConvertRefusesDamagedPicturesWithTheReasonAndKeepsTheDestination) {
    for (const SampleFile& sample : sampleFiles()) {
        SCOPED_TRACE(sample.name);
        const QString source = save(sample.name, sample.bytes.left(sample.bytes.size() / 2));
        const QString reason = errorOf([&] { DecodePicture(source); });
        ASSERT_GT(reason.size(), LangText(Text::CannotOpenFile, source, "").size());
        EXPECT_EQ(errorOf([&] { ConvertPicture(source, path("new.png")); }), reason);
        EXPECT_FALSE(QFileInfo::exists(path("new.png")));
        writeFile(path("old.jpg"), "older");
        EXPECT_EQ(errorOf([&] { ConvertPicture(source, path("old.jpg")); }), reason);
        EXPECT_EQ(readFile(path("old.jpg")), "older");
    }
    const QString empty = save("empty.png", {});
    EXPECT_EQ(errorOf([&] { ConvertPicture(empty, path("new.png")); }),
              LangText(Text::CannotOpenFile, empty, "the file is empty"));
    EXPECT_FALSE(QFileInfo::exists(path("new.png")));
}

namespace {

QByteArray bigEndian(quint32 value, int bytes = 4) {
    QByteArray out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
    return out;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data, quint32 length) {
    const QByteArray body = type + data;
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()));
    return bigEndian(length) + body + bigEndian(static_cast<quint32>(crc));
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return pngChunk(type, data, static_cast<quint32>(data.size()));
}

// The signature and the header of a PNG of 8-bit samples in the given colour type.
QByteArray pngStart(quint32 width, quint32 height, char colorType) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray(1, 8) +
                                QByteArray(1, colorType) + QByteArray(3, 0));
}

QByteArray smallJpegClaimingHugeSize() {
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray bytes = jpegBytes(grey);
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    bytes.replace(frame + 5, 4, bigEndian(8192, 2) + bigEndian(8192, 2));
    return bytes;
}

QByteArray smallPngClaimingHugeSize() {
    const QByteArray pixels = qCompress(QByteArray(64, 0)).mid(4); // a zlib stream
    return pngStart(8192, 8192, 6) + pngChunk("IDAT", pixels) + pngChunk("IEND", {});
}

// 51 bytes: a one-pixel PNG followed by a compressed text that claims some 2 GB.
QByteArray pngWithTextBomb() {
    const QByteArray text("k\0\0x\x9c\xed\xc1\x01\x01\x00", 10);
    return (pngStart(1, 1, 0) + pngChunk("zTXt", text, 0x66666666)).left(51);
}

} // namespace

// A few bytes claiming a picture of many megapixels are refused from the header, before
// memory is set aside for the picture.
TEST_F(PictureCodec, SmallFilesClaimingHugePicturesAreRefusedFromTheirHeader) {
    const QString tooSmall = TooSmallForHugePicture;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge.gif", TinyGifClaimingHugeSize()},
        {"huge.jpg", smallJpegClaimingHugeSize()},
        {"huge.png", smallPngClaimingHugeSize()},
    };
    EXPECT_EQ(cases[0].bytes.size(), 35);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = save(c.name, c.bytes);
        EXPECT_EQ(errorOf([&] { ProbePictureSize(file); }),
                  LangText(Text::CannotOpenFile, file, tooSmall));
        EXPECT_EQ(errorOf([&] { DecodePicture(file); }),
                  LangText(Text::CannotOpenFile, file, tooSmall));
    }
}

// A project may name a device or a folder as a picture: it is refused, never read.
TEST_F(PictureCodec, DevicesAndFoldersAreNeverRead) {
    for (const QString& named : {QString("/dev/zero"), folder()}) {
        EXPECT_EQ(errorOf([&] { DecodePicture(named); }),
                  LangText(Text::CannotOpenFile, named, "it is not a file"));
        EXPECT_EQ(errorOf([&] { ConvertPicture(named, path("out.png")); }),
                  LangText(Text::PictureMissing, named));
    }
}

TEST_F(PictureCodec, TextChunksAreSkippedUnread) {
    const QByteArray bomb = pngWithTextBomb();
    EXPECT_EQ(bomb.size(), 51);
    const QString file = save("bomb.png", bomb);
    EXPECT_EQ(errorOf([&] { DecodePicture(file); }),
              LangText(Text::CannotOpenFile, file, "the data end early"));
    // A whole picture with a text that unpacks to 8 MB reads as the picture alone.
    const QByteArray text = qCompress(QByteArray(8 << 20, 'x')).mid(4);
    const QString whole =
        save("text.png", pngStart(1, 1, 0) + pngChunk("zTXt", QByteArray("k\0\0", 3) + text) +
                             pngChunk("IDAT", qCompress(QByteArray(2, 0)).mid(4)) +
                             pngChunk("IEND", {}));
    EXPECT_EQ(DecodePicture(whole), (Picture{1, 1, {0, 0, 0, 255}}));
}

// Every scan is a pass over the picture: thousands of them would keep the decoder busy for
// minutes.
TEST_F(PictureCodec, JpegsOfMoreThanAHundredScansAreRefused) {
    const QString file = save("scans.jpg", ManyScanJpegBytes());
    EXPECT_EQ(errorOf([&] { DecodePicture(file); }),
              LangText(Text::CannotOpenFile, file, "the picture has more than 100 scans"));
    // The last scan of a progressive picture sent 2,000 times over.
    QByteArray repeated = jpegBytes(scene(64, 48), true);
    const qsizetype last = repeated.lastIndexOf("\xff\xda");
    repeated.insert(repeated.size() - 2,
                    repeated.mid(last, repeated.size() - 2 - last).repeated(2000));
    const QString again = save("again.jpg", repeated);
    EXPECT_TRUE(
        errorOf([&] {
            DecodePicture(again);
        }).startsWith(LangText(Text::CannotOpenFile, again, "Inconsistent progression sequence")));
}

// Half the data and then the end marker: libjpeg warns and would fill the rest with grey.
TEST_F(PictureCodec, JpegsWithDamagedDataAreRefused) {
    for (const bool progressive : {false, true}) {
        const QByteArray whole = jpegBytes(scene(64, 48), progressive);
        const QString file = save("cut.jpg", whole.left(whole.size() / 2) + "\xff\xd9");
        const QString error = errorOf([&] { DecodePicture(file); });
        EXPECT_TRUE(error.startsWith(LangText(Text::CannotOpenFile, file, "Corrupt JPEG data")))
            << error.toStdString();
    }
}

// A JPEG is reduced by the decoder's largest factor that keeps it at least as wide or as high
// as the box; other kinds and boxes too large for any factor give the whole picture. Damage
// anywhere in the data still raises the error the whole decode would.
TEST_F(PictureCodec, ReducedDecodingKeepsThePictureAtLeastAsLargeAsTheBox) {
    const QImage image = scene(401, 301);
    const struct {
        const char* name;
        QByteArray bytes;
        PictureSize box;
        PictureSize reduced;
    } cases[] = {
        {"eighth.jpg", jpegBytes(image), {51, 1}, {51, 38}},
        {"quarter.jpg", jpegBytes(image), {52, 200}, {101, 76}},
        {"half.jpg", jpegBytes(image, true), {150, 151}, {201, 151}},
        {"whole.jpg", jpegBytes(image), {202, 152}, {401, 301}},
        {"whole.png",
         PngBytes({PNG_COLOR_TYPE_RGB, 8, false, false, 401, 301}),
         {1, 1},
         {401, 301}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = save(c.name, c.bytes);
        const ReducedPicture decoded = DecodePictureReduced(file, c.box);
        EXPECT_EQ(decoded.wholeSize, (PictureSize{401, 301}));
        EXPECT_EQ((PictureSize{decoded.picture.width, decoded.picture.height}), c.reduced);
        const QImage expected = QImage(file).scaled(
            c.reduced.width, c.reduced.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(differenceOf(decoded.picture, PictureFromImage(expected)).mean, 4.0);
    }
    const QByteArray whole = jpegBytes(image);
    const QString cut = save("cut.jpg", whole.left(whole.size() / 2) + "\xff\xd9");
    EXPECT_TRUE(errorOf([&] {
                    DecodePictureReduced(cut, {8, 8});
                }).startsWith(LangText(Text::CannotOpenFile, cut, "Corrupt JPEG data")));
}
