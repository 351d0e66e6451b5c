#pragma once

// Picture files written with the picture libraries themselves, in the kinds and layouts the
// codec must read (interlaced PNGs, CMYK JPEGs, GIF frames), which Qt cannot all write.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace quarmel::test {

struct PngFixture {
    int colorType = 2; // a PNG_COLOR_TYPE_ value
    int bitDepth = 8;
    bool interlaced = false;
    bool transparencyChunk = false; // tRNS: palette alphas, or one transparent grey or colour
    int width = 37;
    int height = 23;
};
// Samples follow a fixed pattern over the whole range of the bit depth.
QByteArray PngBytes(const PngFixture& fixture);
// The 8-bit RGBA pixels the PNG of PngBytes shows (16-bit samples rounded to nearest).
std::vector<std::uint8_t> PngPixels(const PngFixture& fixture);

// A CMYK JPEG in Adobe's inverted form made from 8-bit RGB pixels (three bytes each).
QByteArray CmykJpegBytes(int width, int height, const std::vector<std::uint8_t>& rgb);

// A greyscale progressive JPEG of 16 x 16 pixels sending each of its 64 coefficients in two
// scans of its own: 128 scans in the order the format allows, each carrying almost nothing.
QByteArray ManyScanJpegBytes();

struct GifFixture {
    int screenWidth = 40;
    int screenHeight = 30;
    int left = 0, top = 0, width = 40, height = 30; // of the first frame
    bool interlaced = false;
    int transparent = -1; // palette index, -1 for none
    bool localPalette = false;
    bool secondFrame = false;
};
// Sixteen palette colours; frame pixel (x, y) has index (x + 2 * y) % 16.
QByteArray GifBytes(const GifFixture& fixture);
// Palette colour i of GifBytes (red, green, blue).
std::vector<std::uint8_t> GifPaletteColour(int index, bool localPalette);

} // namespace quarmel::test
