// PNG through libpng. libpng reports errors by longjmp; every libpng call runs inside
// RunGuarded, and the state the callbacks touch lives in a session owned by the C++ caller.

#include "publish/PictureFormats.h"
#include "util/Error.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace quarmel {

namespace {

struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    char reason[256] = "out of memory";

    Error error() const { return Error(QString::fromUtf8(reason)); }
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->reason, sizeof session->reason, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Chunks the codec has no use for (texts, colour profiles, suggested palettes) are skipped
// unread, so no compressed text can blow up in memory; the others are held to small sizes.
void limitChunks(png_structp png) {
    static constexpr png_byte Skipped[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0,
                                           'i', 'T', 'X', 't', 0, 'i', 'C', 'C', 'P', 0,
                                           's', 'P', 'L', 'T', 0, 'e', 'X', 'I', 'f', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, Skipped, sizeof Skipped / 5);
    png_set_chunk_malloc_max(png, 1024 * 1024);
    png_set_chunk_cache_max(png, 128);
}

struct PngReadSession : PngSession {
    explicit PngReadSession(const QByteArray& data)
        : input(data) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onPngError, onPngWarning);
        if (png) {
            info = png_create_info_struct(png);
            limitChunks(png);
        }
    }
    ~PngReadSession() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReadSession(const PngReadSession&) = delete;
    PngReadSession& operator=(const PngReadSession&) = delete;

    const QByteArray& input;
    qsizetype position = 0;
};

struct PngWriteSession : PngSession {
    explicit PngWriteSession(qsizetype expectedSize) {
        output.reserve(expectedSize);
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onPngError, onPngWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngWriteSession() { png_destroy_write_struct(&png, &info); }
    PngWriteSession(const PngWriteSession&) = delete;
    PngWriteSession& operator=(const PngWriteSession&) = delete;

    QByteArray output;
};

void readPngData(png_structp png, png_bytep data, size_t length) {
    auto* session = static_cast<PngReadSession*>(png_get_io_ptr(png));
    const auto left = static_cast<size_t>(session->input.size() - session->position);
    if (length > left)
        png_error(png, "the data end early");
    std::memcpy(data, session->input.constData() + session->position, length);
    session->position += static_cast<qsizetype>(length);
}

void writePngData(png_structp png, png_bytep data, size_t length) {
    auto* session = static_cast<PngWriteSession*>(png_get_io_ptr(png));
    session->output.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void flushPngData(png_structp) {}

template <typename Session, typename Step> void runPng(Session& session, Step&& step) {
    if (!session.png || !session.info || !RunGuarded(png_jmpbuf(session.png), step))
        throw session.error();
}

PictureSize readPngHeader(PngReadSession& session) {
    png_set_read_fn(session.png, &session, readPngData);
    png_read_info(session.png, session.info);
    const PictureSize size{
        static_cast<std::int32_t>(png_get_image_width(session.png, session.info)),
        static_cast<std::int32_t>(png_get_image_height(session.png, session.info))};
    CheckPictureDimensions(size.width, size.height);
    // Deflate turns one byte into at most 1032.
    const int bitsPerPixel =
        png_get_channels(session.png, session.info) * png_get_bit_depth(session.png, session.info);
    CheckPictureFitsData(size.width, size.height, session.input.size(),
                         (1032 * 8 + bitsPerPixel - 1) / bitsPerPixel);
    return size;
}

void pointRowsAt(PngSession& session, std::uint8_t* pixels, const PictureSize& size) {
    const size_t stride = static_cast<size_t>(size.width) * 4;
    session.rows.resize(static_cast<size_t>(size.height));
    for (size_t y = 0; y < session.rows.size(); ++y)
        session.rows[y] = pixels + y * stride;
}

// Every colour type and depth becomes 8-bit RGBA: palettes and low depths expanded, a tRNS
// chunk turned into alpha, 16-bit samples rounded to 8 bits, opaque kinds given alpha 255.
void readPngPixels(PngReadSession& session, Picture& picture) {
    const PictureSize size = readPngHeader(session);
    png_structp png = session.png;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, session.info);
    if (png_get_rowbytes(png, session.info) != static_cast<size_t>(size.width) * 4)
        png_error(png, "unsupported pixel layout");
    picture.width = size.width;
    picture.height = size.height;
    picture.rgba.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    pointRowsAt(session, picture.rgba.data(), size);
    png_read_image(png, session.rows.data());
    png_read_end(png, nullptr);
}

bool isOpaque(const Picture& picture) {
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 0xff)
            return false;
    return true;
}

void writePngPixels(PngWriteSession& session, const Picture& picture) {
    png_structp png = session.png;
    png_set_write_fn(png, &session, writePngData, flushPngData);
    const bool opaque = isOpaque(picture);
    png_set_IHDR(png, session.info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Measured on photos: zlib level 1 with run-length matching over the Paeth filter writes
    // files about 1% larger than the library's defaults, five to eight times faster.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_write_info(png, session.info);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drops the alpha byte of every pixel
    // libpng only reads the rows it is given.
    pointRowsAt(session, const_cast<std::uint8_t*>(picture.rgba.data()),
                {picture.width, picture.height});
    png_write_image(png, session.rows.data());
    png_write_end(png, nullptr);
}

} // namespace

PictureSize ProbePng(const QByteArray& data) {
    PngReadSession session(data);
    PictureSize size;
    runPng(session, [&] { size = readPngHeader(session); });
    return size;
}

Picture DecodePng(const QByteArray& data) {
    PngReadSession session(data);
    Picture picture;
    runPng(session, [&] { readPngPixels(session, picture); });
    return picture;
}

QByteArray EncodePng(const Picture& picture) {
    // Room for a noisy photo's file, so that the output is rarely moved while it grows.
    PngWriteSession session(static_cast<qsizetype>(picture.rgba.size() / 2));
    runPng(session, [&] { writePngPixels(session, picture); });
    return std::move(session.output);
}

} // namespace quarmel
