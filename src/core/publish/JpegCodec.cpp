// JPEG through libjpeg(-turbo). Its fatal errors end in error_exit, which longjmps back into
// RunGuarded; the state the library touches lives in a session owned by the C++ caller.

#include "publish/PictureFormats.h"
#include "util/Error.h"

#include <algorithm>
#include <cstdio>
#include <optional>
// jpeglib.h needs FILE and size_t declared first; jerror.h the library's configuration (it
// names the arithmetic coding's messages only when that is built in).
#include <jconfig.h>
#include <jerror.h>
#include <jpeglib.h>

namespace quarmel {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager; // first, so that the library's pointer to it is one to us
    std::jmp_buf jump;
    char reason[JMSG_LENGTH_MAX] = "out of memory";
};

[[noreturn]] void failJpeg(j_common_ptr info, const char* reason) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->reason, sizeof errors->reason, "%s", reason);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void onJpegError(j_common_ptr info) {
    char reason[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, reason);
    failJpeg(info, reason);
}

// Damaged data are an error, not a picture with a grey or garbled part: data that end early,
// codes that make no sense, scans out of order. Other warnings (stray bytes between markers
// and the like) leave a whole picture and pass silently.
void onJpegMessage(j_common_ptr info, int level) {
    static constexpr int Damaged[] = {JWRN_JPEG_EOF,         JWRN_HIT_MARKER,  JWRN_HUFF_BAD_CODE,
                                      JWRN_ARITH_BAD_CODE,   JWRN_MUST_RESYNC, JWRN_NOT_SEQUENTIAL,
                                      JWRN_BOGUS_PROGRESSION};
    if (level < 0 && std::ranges::find(Damaged, info->err->msg_code) != std::end(Damaged))
        onJpegError(info);
}

// Every scan is a pass over the whole picture: a file of thousands of tiny scans would keep
// the decoder busy for minutes. Real progressive pictures have about ten.
constexpr int MaxJpegScans = 100;

void onJpegProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxJpegScans) {
        char reason[64];
        std::snprintf(reason, sizeof reason, "the picture has more than %d scans", MaxJpegScans);
        failJpeg(info, reason);
    }
}

jpeg_error_mgr* errorManager(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    return &errors.manager;
}

template <typename Session, typename Step> void runJpeg(Session& session, Step&& step) {
    if (!RunGuarded(session.errors.jump, step))
        throw Error(QString::fromUtf8(session.errors.reason));
}

struct JpegReadSession {
    JpegReadSession() {
        info.err = errorManager(errors);
        progress.progress_monitor = onJpegProgress;
    }
    ~JpegReadSession() { jpeg_destroy_decompress(&info); } // a no-op before creation
    JpegReadSession(const JpegReadSession&) = delete;
    JpegReadSession& operator=(const JpegReadSession&) = delete;

    jpeg_decompress_struct info{};
    JpegErrors errors;
    jpeg_progress_mgr progress{};
};

// The compressed data gather in output through a staging block the library fills.
struct JpegWriteSession {
    JpegWriteSession() { info.err = errorManager(errors); }
    ~JpegWriteSession() { jpeg_destroy_compress(&info); }
    JpegWriteSession(const JpegWriteSession&) = delete;
    JpegWriteSession& operator=(const JpegWriteSession&) = delete;

    jpeg_compress_struct info{};
    JpegErrors errors;
    jpeg_destination_mgr destination{};
    std::vector<JOCTET> block = std::vector<JOCTET>(64 * 1024);
    std::vector<JSAMPLE> row;
    QByteArray output;
};

JpegWriteSession& writeSessionOf(j_compress_ptr info) {
    return *static_cast<JpegWriteSession*>(info->client_data);
}

void startBlock(j_compress_ptr info) {
    JpegWriteSession& session = writeSessionOf(info);
    session.destination.next_output_byte = session.block.data();
    session.destination.free_in_buffer = session.block.size();
}

void keepBlock(JpegWriteSession& session, size_t used) {
    session.output.append(reinterpret_cast<const char*>(session.block.data()),
                          static_cast<qsizetype>(used));
}

boolean keepFullBlock(j_compress_ptr info) {
    keepBlock(writeSessionOf(info), writeSessionOf(info).block.size());
    startBlock(info);
    return TRUE;
}

void keepLastBlock(j_compress_ptr info) {
    JpegWriteSession& session = writeSessionOf(info);
    keepBlock(session, session.block.size() - session.destination.free_in_buffer);
}

PictureSize readJpegHeader(JpegReadSession& session, const QByteArray& data) {
    jpeg_create_decompress(&session.info);
    session.info.progress = &session.progress; // creating clears all but the error manager
    jpeg_mem_src(&session.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&session.info, TRUE);
    CheckPictureDimensions(session.info.image_width, session.info.image_height);
    // The first scan holds at least one Huffman code of a bit for every block of one colour
    // component, whose blocks cover at most 32 x 32 pixels each.
    if (!session.info.arith_code)
        CheckPictureFitsData(session.info.image_width, session.info.image_height, data.size(),
                             1024 * 8);
    return {static_cast<std::int32_t>(session.info.image_width),
            static_cast<std::int32_t>(session.info.image_height)};
}

// CMYK as Adobe's programs write it (the common case, marked by an Adobe segment) holds
// inverted inks, 255 meaning none; plain CMYK holds inks, 0 meaning none.
void cmykToRgba(std::vector<std::uint8_t>& pixels, bool inverted) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const auto ink = [&](size_t channel) {
            return inverted ? pixels[i + channel] : 255 - pixels[i + channel];
        };
        const int white = ink(3);
        for (size_t channel = 0; channel < 3; ++channel)
            pixels[i + channel] = static_cast<std::uint8_t>((ink(channel) * white + 127) / 255);
        pixels[i + 3] = 0xff;
    }
}

// The largest of the decoder's reductions that keeps the picture at least as wide or as high
// as box; 1 when none does.
int reductionFor(const PictureSize& size, const PictureSize& box) {
    for (const int factor : {8, 4, 2}) {
        const auto reduced = [factor](std::int32_t side) { return (side + factor - 1) / factor; };
        if (reduced(size.width) >= box.width || reduced(size.height) >= box.height)
            return factor;
    }
    return 1;
}

// Greyscale and colour pictures come out as RGBA from the library itself; CMYK comes out as
// four inks per pixel, turned into RGBA in place. With a box, the decoder reduces the picture
// as far as reductionFor allows.
PictureSize readJpegPixels(JpegReadSession& session, const QByteArray& data, Picture& picture,
                           std::optional<PictureSize> box = std::nullopt) {
    const PictureSize size = readJpegHeader(session, data);
    jpeg_decompress_struct& info = session.info;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(box ? reductionFor(size, *box) : 1);
    jpeg_start_decompress(&info);
    picture.width = static_cast<std::int32_t>(info.output_width);
    picture.height = static_cast<std::int32_t>(info.output_height);
    const size_t stride = size_t(picture.width) * 4;
    picture.rgba.resize(stride * size_t(picture.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.rgba.data() + size_t{info.output_scanline} * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk)
        cmykToRgba(picture.rgba, info.saw_Adobe_marker);
    jpeg_finish_decompress(&info);
    return size;
}

// JPEG has no transparency: a translucent pixel is laid on white, as it would show on paper.
void layRowOnWhite(const std::uint8_t* rgba, std::vector<JSAMPLE>& rgb) {
    for (size_t x = 0; x < rgb.size() / 3; ++x) {
        const int alpha = rgba[x * 4 + 3];
        for (size_t channel = 0; channel < 3; ++channel) {
            const int value = rgba[x * 4 + channel];
            rgb[x * 3 + channel] = static_cast<JSAMPLE>(
                alpha == 255 ? value : (value * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
}

void writeJpegPixels(JpegWriteSession& session, const Picture& picture) {
    jpeg_compress_struct& info = session.info;
    jpeg_create_compress(&info);
    info.client_data = &session;
    session.destination.init_destination = startBlock;
    session.destination.empty_output_buffer = keepFullBlock;
    session.destination.term_destination = keepLastBlock;
    info.dest = &session.destination;
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    session.row.resize(static_cast<size_t>(picture.width) * 3);
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    while (info.next_scanline < info.image_height) {
        layRowOnWhite(picture.rgba.data() + info.next_scanline * stride, session.row);
        JSAMPROW row = session.row.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
}

} // namespace

PictureSize ProbeJpeg(const QByteArray& data) {
    JpegReadSession session;
    PictureSize size;
    runJpeg(session, [&] { size = readJpegHeader(session, data); });
    return size;
}

Picture DecodeJpeg(const QByteArray& data) {
    JpegReadSession session;
    Picture picture;
    runJpeg(session, [&] { readJpegPixels(session, data, picture); });
    return picture;
}

ReducedPicture DecodeJpegReduced(const QByteArray& data, PictureSize box) {
    JpegReadSession session;
    ReducedPicture reduced;
    runJpeg(session,
            [&] { reduced.wholeSize = readJpegPixels(session, data, reduced.picture, box); });
    return reduced;
}

QByteArray EncodeJpeg(const Picture& picture) {
    JpegWriteSession session;
    runJpeg(session, [&] { writeJpegPixels(session, picture); });
    return std::move(session.output);
}

} // namespace quarmel
