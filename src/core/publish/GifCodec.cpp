// GIF through giflib, which reports errors by return codes. Only the first frame is read,
// placed on the logical screen; the rest of the screen is transparent.

#include "publish/PictureFormats.h"
#include "util/Error.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace quarmel {

namespace {

Error gifError(int code) {
    if (code == D_GIF_ERR_READ_FAILED)
        return Error(QStringLiteral("the data end early"));
    const char* text = GifErrorString(code);
    return Error(text ? QString::fromUtf8(text) : QStringLiteral("GIF error %1").arg(code));
}

struct GifInput {
    const QByteArray& data;
    qsizetype position = 0;
};

// giflib takes a short read as the end of the data.
int readGifData(GifFileType* gif, GifByteType* bytes, int length) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(length, input->data.size() - input->position);
    std::memcpy(bytes, input->data.constData() + input->position, static_cast<size_t>(count));
    input->position += count;
    return static_cast<int>(count);
}

class GifReader {
public:
    explicit GifReader(const QByteArray& data)
        : fInput{data} {
        int error = 0;
        fGif = DGifOpen(&fInput, readGifData, &error);
        if (!fGif)
            throw gifError(error);
    }
    ~GifReader() {
        int error = 0;
        DGifCloseFile(fGif, &error);
    }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    PictureSize screenSize() const {
        checkSize(fGif->SWidth, fGif->SHeight);
        return {fGif->SWidth, fGif->SHeight};
    }
    Picture firstFrame() const;

private:
    // No LZW code is shorter than a bit or stands for more than 4096 pixels. A screen, though
    // it may be larger than its frames, is held to the same measure.
    void checkSize(int width, int height) const {
        CheckPictureDimensions(width, height);
        CheckPictureFitsData(width, height, fInput.data.size(), 8 * 4096);
    }
    void check(int result) const {
        if (result == GIF_ERROR)
            throw gifError(fGif->Error);
    }
    // The palette index drawn as transparent after a graphics control extension, else
    // `transparent` unchanged. The extension's further blocks are skipped.
    int readExtension(int transparent) const;
    Picture readFrame(int transparent) const;

    GifInput fInput;
    GifFileType* fGif = nullptr;
};

int GifReader::readExtension(int transparent) const {
    int code = 0;
    GifByteType* block = nullptr;
    check(DGifGetExtension(fGif, &code, &block));
    GraphicsControlBlock control{};
    if (code == GRAPHICS_EXT_FUNC_CODE && block &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    while (block)
        check(DGifGetExtensionNext(fGif, &block));
    return transparent;
}

// Interlaced frames store every eighth row from row 0, then every eighth from row 4, every
// fourth from row 2 and every second from row 1.
std::vector<int> frameRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    constexpr int Start[] = {0, 4, 2, 1};
    constexpr int Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Start[pass]; y < height; y += Step[pass])
            order.push_back(y);
    return order;
}

// An index beyond the palette shows black, as browsers show it.
void putFramePixel(std::uint8_t* pixel, int index, const ColorMapObject& palette, int transparent) {
    if (index == transparent)
        return;
    const GifColorType colour =
        index < palette.ColorCount ? palette.Colors[index] : GifColorType{0, 0, 0};
    pixel[0] = colour.Red;
    pixel[1] = colour.Green;
    pixel[2] = colour.Blue;
    pixel[3] = 0xff;
}

Picture GifReader::readFrame(int transparent) const {
    check(DGifGetImageDesc(fGif));
    const GifImageDesc& frame = fGif->Image;
    const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : fGif->SColorMap;
    if (!palette)
        throw Error(QStringLiteral("the GIF picture has no colour table"));
    checkSize(frame.Width, frame.Height);
    const PictureSize screen = screenSize();
    Picture picture{screen.width, screen.height, {}};
    picture.rgba.resize(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height) * 4);
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    for (const int row : frameRowOrder(frame.Height, frame.Interlace)) {
        check(DGifGetLine(fGif, line.data(), frame.Width));
        const int y = frame.Top + row;
        if (y >= screen.height)
            continue;
        std::uint8_t* pixels =
            picture.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(screen.width) * 4;
        for (int x = frame.Left; x < std::min(screen.width, frame.Left + frame.Width); ++x)
            putFramePixel(pixels + static_cast<size_t>(x) * 4, line[x - frame.Left], *palette,
                          transparent);
    }
    return picture;
}

Picture GifReader::firstFrame() const {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        check(DGifGetRecordType(fGif, &type));
        if (type == EXTENSION_RECORD_TYPE)
            transparent = readExtension(transparent);
        else if (type == IMAGE_DESC_RECORD_TYPE)
            return readFrame(transparent);
        else if (type == TERMINATE_RECORD_TYPE)
            throw Error(QStringLiteral("the GIF file holds no picture"));
    }
}

} // namespace

PictureSize ProbeGif(const QByteArray& data) {
    return GifReader(data).screenSize();
}

Picture DecodeGif(const QByteArray& data) {
    return GifReader(data).firstFrame();
}

} // namespace quarmel
