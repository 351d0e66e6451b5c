// Turns a PNG picture into a JPEG picture of the same size, laid over a white background
// where the PNG is transparent. Fixed quality and settings, so the same PNG always gives
// the same bytes.
//
// Usage: quarmel_png_to_jpeg IN.png OUT.jpg

#include <cstdio>
#include <iostream>
#include <jpeglib.h>
#include <memory>
#include <png.h>
#include <vector>

namespace {

constexpr int kQuality = 90;

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
};

bool ReadPng(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGB; // composites over the background given below
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    return png_image_finish_read(&image, &white, picture.rgb.data(), 0, nullptr) != 0;
}

bool WriteJpeg(const char* path, const Picture& picture) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file)
        return false;
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors); // reports and exits on a broken picture
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file.get());
    compressor.image_width = picture.width;
    compressor.image_height = picture.height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, kQuality, TRUE);
    compressor.optimize_coding = TRUE;
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        auto* row = const_cast<unsigned char*>(picture.rgb.data()) +
                    static_cast<std::size_t>(compressor.next_scanline) * picture.width * 3;
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    return std::ferror(file.get()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: quarmel_png_to_jpeg IN.png OUT.jpg\n";
        return 2;
    }
    Picture picture;
    if (!ReadPng(argv[1], picture)) {
        std::cerr << "Cannot read the PNG picture " << argv[1] << '\n';
        return 1;
    }
    if (!WriteJpeg(argv[2], picture)) {
        std::cerr << "Cannot write the JPEG picture " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
