/*
 * Builds test picture files by calling libpng, libjpeg and giflib directly, each writing into a
 * QByteArray, and works out the pixels a correct decoder should show for them. PNG samples come
 * from one formula, pngSample. pngRow uses it to write the file and pngPixel uses it for the
 * expected RGBA, so the file and the expectation stay in step. JPEGs go through one compressJpeg
 * template, whose callers supply extra settings and each row's samples. GIFs get a fixed
 * sixteen-colour global palette, optionally a local one, and one or two frames whose indices
 * follow (x + 2y + shift) % 16.
 */
#include "PictureFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace quarmel::test {

namespace {

// Samples per pixel for a PNG colour type. Grey and palette both fall to the default of one.
int channelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Palette images get an index that steps by one along x, so every palette entry appears on a row
// wide enough. Other types mix x, y and channel so that neighbouring samples differ. The product
// with 131 is taken as long before reducing modulo the level count. For example, at depth 8, (1,
// 0, channel 0) gives 37 * 131 = 4847, and 4847 % 256 = 239.
int pngSample(const PngFixture& fixture, int x, int y, int channel) {
    const int levels = 1 << fixture.bitDepth;
    if (fixture.colorType == PNG_COLOR_TYPE_PALETTE)
        return (x + 3 * y) % levels;
    return static_cast<int>((static_cast<long>(x * 37 + y * 71 + channel * 101) * 131) % levels);
}

// Samples packed as PNG rows hold them: most significant bits first, 16-bit ones big-endian.
std::vector<png_byte> pngRow(const PngFixture& fixture, int y) {
    std::vector<png_byte> row;
    // Counts bits across the whole row, not per pixel, so sub-byte samples of adjacent pixels
    // share bytes. The last byte is left zero-padded when the row's bit total is not a multiple of
    // 8.
    int bitsUsed = 0;
    for (int x = 0; x < fixture.width; ++x)
        for (int channel = 0; channel < channelsOf(fixture.colorType); ++channel) {
            const int value = pngSample(fixture, x, y, channel);
            if (fixture.bitDepth == 16) {
                row.push_back(static_cast<png_byte>(value >> 8));
                row.push_back(static_cast<png_byte>(value & 0xff));
            } else {
                // Starts a fresh zero byte whenever the previous one is full. The shift then
                // places the sample from the top down: at depth 2 the shifts are 6, 4, 2, 0. At
                // depth 8 the shift is 0, so each sample gets a byte of its own.
                if (bitsUsed % 8 == 0)
                    row.push_back(0);
                row.back() |= static_cast<png_byte>(value << (8 - fixture.bitDepth - bitsUsed % 8));
                bitsUsed += fixture.bitDepth;
            }
        }
    return row;
}

// The write callback libpng calls. The io pointer is the QByteArray that PngBytes handed to
// png_set_write_fn.
void appendPngData(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// Casts to png_byte wrap the products modulo 256. Blue is 255 minus (index * 53 % 256), because *
// and % bind left to right before the subtraction.
png_color paletteColour(int index) {
    return {static_cast<png_byte>(index * 37), static_cast<png_byte>(index * 91),
            static_cast<png_byte>(255 - index * 53 % 256)};
}

png_byte paletteAlpha(int index) {
    return static_cast<png_byte>(index * 97);
}

void setPaletteAndTransparency(png_structp png, png_infop info, const PngFixture& fixture) {
    if (fixture.colorType == PNG_COLOR_TYPE_PALETTE) {
        // One entry per possible index at this bit depth, so every value pngSample can return has
        // a colour and an alpha.
        std::vector<png_color> palette(size_t{1} << fixture.bitDepth);
        std::vector<png_byte> alphas(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            palette[i] = paletteColour(static_cast<int>(i));
            alphas[i] = paletteAlpha(static_cast<int>(i));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (fixture.transparencyChunk)
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (fixture.transparencyChunk) {
        // The colour of pixel (0, 0) becomes transparent wherever it occurs.
        png_color_16 colour{};
        // Grey and red both take channel 0, so the same assignment serves grey and RGB images.
        // Green and blue take channels 1 and 2.
        colour.gray = colour.red = static_cast<png_uint_16>(pngSample(fixture, 0, 0, 0));
        colour.green = static_cast<png_uint_16>(pngSample(fixture, 0, 0, 1));
        colour.blue = static_cast<png_uint_16>(pngSample(fixture, 0, 0, 2));
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
}

std::vector<std::uint8_t> pngPixel(const PngFixture& fixture, int x, int y) {
    if (fixture.colorType == PNG_COLOR_TYPE_PALETTE) {
        const int index = pngSample(fixture, x, y, 0);
        const png_color colour = paletteColour(index);
        return {colour.red, colour.green, colour.blue,
                fixture.transparencyChunk ? paletteAlpha(index) : png_byte{255}};
    }
    const int channels = channelsOf(fixture.colorType);
    // Scales to 8 bits with rounding to nearest: (sample * 255 + top / 2) / top. At depth 2, top
    // is 3 and sample 2 gives (510 + 1) / 3 = 170.
    const int top = (1 << fixture.bitDepth) - 1;
    const auto level = [&](int channel) {
        return static_cast<std::uint8_t>((pngSample(fixture, x, y, channel) * 255 + top / 2) / top);
    };
    // Grey types repeat channel 0 into red, green and blue. An even channel count (2 or 4) means
    // the last channel is alpha.
    const bool grey = channels <= 2;
    std::vector<std::uint8_t> pixel = {level(0), level(grey ? 0 : 1), level(grey ? 0 : 2), 255};
    if (channels % 2 == 0)
        pixel[3] = level(channels - 1);
    // With a tRNS colour, a pixel is transparent only when every one of its channels equals the
    // matching channel of pixel (0, 0).
    bool transparent = fixture.transparencyChunk;
    for (int channel = 0; channel < channels; ++channel)
        transparent =
            transparent && pngSample(fixture, x, y, channel) == pngSample(fixture, 0, 0, channel);
    if (transparent)
        pixel[3] = 0;
    return pixel;
}

} // namespace

// Row-major RGBA, four bytes per pixel, in the order a decoder fills its buffer.
std::vector<std::uint8_t> PngPixels(const PngFixture& fixture) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < fixture.height; ++y)
        for (int x = 0; x < fixture.width; ++x) {
            const auto pixel = pngPixel(fixture, x, y);
            pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
    return pixels;
}

QByteArray PngBytes(const PngFixture& fixture) {
    QByteArray bytes;
    // No error callbacks are passed, so libpng falls back to its own error handling.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, appendPngData, nullptr);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette and tRNS must be in the info struct before png_write_info emits the header chunks.
    setPaletteAndTransparency(png, info, fixture);
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(pngRow(fixture, y));
    // Row pointers are taken only after every row is built. The rows vector owns the buffers and
    // outlives png_write_image.
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    // png_write_image takes the full rows and, for Adam7, writes the interlace passes itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

namespace {

// A JPEG compressed with libjpeg from the rows fill(row, y) writes; configure sets what the
// defaults do not.
template <typename Configure, typename Fill>
QByteArray compressJpeg(int width, int height, int components, J_COLOR_SPACE space,
                        Configure&& configure, Fill&& fill) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    // Size, component count and colour space go in before jpeg_set_defaults, which picks its
    // settings from in_color_space. configure runs after it so the defaults do not overwrite its
    // changes.
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    // One row buffer is reused for every scanline. fill is called with the index of the next
    // scanline to be written.
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        fill(row, static_cast<int>(info.next_scanline));
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_mem_dest allocated the output with malloc. It is copied out before being freed, and the
    // compressor is destroyed last.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return bytes;
}

} // namespace

QByteArray CmykJpegBytes(int width, int height, const std::vector<std::uint8_t>& rgb) {
    // Quality 100, with TRUE forcing baseline-compatible quantisation tables.
    const auto quality = [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 100, TRUE); };
    return compressJpeg(width, height, 4, JCS_CMYK, quality, [&](std::vector<JSAMPLE>& row, int y) {
        const std::uint8_t* source = rgb.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            // Inverted inks: white = the brightest channel, each colour as a share of it.
            const int white = std::max({source[x * 3], source[x * 3 + 1], source[x * 3 + 2]});
            for (int channel = 0; channel < 3; ++channel)
                row[x * 4 + channel] =
                    static_cast<JSAMPLE>(white ? source[x * 3 + channel] * 255 / white : 0);
            row[x * 4 + 3] = static_cast<JSAMPLE>(white);
        }
    });
}

QByteArray ManyScanJpegBytes() {
    std::vector<jpeg_scan_info> scans;
    for (int coefficient = 0; coefficient < 64; ++coefficient) {
        // jpeg_scan_info fields are components in scan, component indices, first and last
        // coefficient, and high and low bit positions. The first scan sends the coefficient
        // shifted right by one, and the second refines it with bit 0.
        scans.push_back({1, {0}, coefficient, coefficient, 0, 1}); // the upper bits
        scans.push_back({1, {0}, coefficient, coefficient, 1, 0}); // the last bit
    }
    // Captures scans by reference. The vector stays alive because compressJpeg finishes before
    // this function returns.
    const auto script = [&](jpeg_compress_struct& info) {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    };
    return compressJpeg(16, 16, 1, JCS_GRAYSCALE, script, [](std::vector<JSAMPLE>& row, int y) {
        // 16 samples per row. The largest value is (15 + 15) * 8 = 240, which fits a byte.
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = static_cast<JSAMPLE>((x + y) * 8);
    });
}

std::vector<std::uint8_t> GifPaletteColour(int index, bool localPalette) {
    // Index 0 to 15 gives levels 0 to 240 in steps of 16. Index 3 gives global (48, 207, 255) and
    // local (207, 48, 128). The global blue wraps: index 4 gives 340, stored as 84.
    const auto level = static_cast<std::uint8_t>(index * 16);
    if (localPalette)
        return {static_cast<std::uint8_t>(255 - level), level, 128};
    return {level, static_cast<std::uint8_t>(255 - level), static_cast<std::uint8_t>(index * 85)};
}

namespace {

int appendGifData(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    // Returns the full length so giflib treats every write as having succeeded.
    return length;
}

ColorMapObject* gifPalette(bool localPalette) {
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
        const auto colour = GifPaletteColour(i, localPalette);
        colours[i] = {colour[0], colour[1], colour[2]};
    }
    // The map is freed right after the put call that uses it, which keeps its own copy.
    return GifMakeMapObject(16, colours);
}

void putGifFrame(GifFileType* gif, const GifFixture& fixture, int indexShift) {
    // The graphics control extension must come before the image descriptor it applies to. Its
    // fields are disposal, user input, delay and transparent index.
    if (fixture.transparent >= 0) {
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, fixture.transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    ColorMapObject* local = fixture.localPalette ? gifPalette(true) : nullptr;
    EGifPutImageDesc(gif, fixture.left, fixture.top, fixture.width, fixture.height,
                     fixture.interlaced, local);
    GifFreeMapObject(local);
    std::vector<int> order;
    // EGifPutLine takes lines in file order, so interlaced frames are fed in the four GIF passes.
    // For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const auto passes = fixture.interlaced
                            ? std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                            : std::vector<std::pair<int, int>>{{0, 1}};
    for (const auto& [start, step] : passes)
        for (int y = start; y < fixture.height; y += step)
            order.push_back(y);
    std::vector<GifPixelType> line(static_cast<size_t>(fixture.width));
    for (const int y : order) {
        for (int x = 0; x < fixture.width; ++x)
            line[x] = static_cast<GifPixelType>((x + 2 * y + indexShift) % 16);
        EGifPutLine(gif, line.data(), fixture.width);
    }
}

} // namespace

QByteArray GifBytes(const GifFixture& fixture) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendGifData, &error);
    // true selects GIF89, which the graphics control extension needs.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = gifPalette(false);
    // Colour resolution 8 and background index 0, with the global palette.
    EGifPutScreenDesc(gif, fixture.screenWidth, fixture.screenHeight, 8, 0, global);
    GifFreeMapObject(global);
    putGifFrame(gif, fixture, 0);
    if (fixture.secondFrame)
        putGifFrame(gif, fixture, 5);
    // Writes the GIF trailer and frees the encoder.
    EGifCloseFile(gif, &error);
    return bytes;
}

} // namespace quarmel::test
