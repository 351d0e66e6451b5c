/*
 * Parses a compiled Android XML file held in memory. The constructor checks the file header, then
 * walks the chunk list, keeping the string pool's texts and one Attribute record for each
 * attribute of each start element. Every read goes through u16 or u32, which refuse offsets past
 * the end, so a truncated or inconsistent file raises Error instead of reading outside the bytes.
 * The string pool must come before the elements that name its texts, or poolString finds the index
 * out of range.
 */
#include "BinaryManifest.h"

#include "util/Error.h"

namespace quarmel {

namespace {

constexpr std::uint16_t kXmlChunk = 0x0003;
constexpr std::uint16_t kStringPoolChunk = 0x0001;
constexpr std::uint16_t kStartElementChunk = 0x0102;
constexpr std::uint32_t kUtf8Flag = 1u << 8;
constexpr std::uint32_t kNoString = 0xFFFFFFFFu;
constexpr qsizetype kNodeHeaderSize = 16;

Error Malformed(const QString& what) {
    return Error(QStringLiteral("Not a compiled Android XML file: %1").arg(what));
}

} // namespace

BinaryManifest::BinaryManifest(QByteArray bytes)
    : fBytes(std::move(bytes)) {
    // The second header field is the total size, so a file that is cut short or padded is refused
    // here rather than partway through the walk.
    if (u16(0) != kXmlChunk || u32(4) != static_cast<std::uint32_t>(fBytes.size()))
        throw Malformed(QStringLiteral("wrong file header"));
    // Chunks start right after the file header, whose size is at offset 2, and each chunk's size
    // at chunk+4 leads to the next one. Chunk types other than the two read here are skipped.
    for (qsizetype chunk = u16(2); chunk < fBytes.size(); chunk += u32(chunk + 4)) {
        // A size below 8 would not move past the chunk's own header, and a size of 0 would loop
        // forever on the same chunk.
        if (u32(chunk + 4) < 8)
            throw Malformed(QStringLiteral("chunk of size below 8 at %1").arg(chunk));
        if (u16(chunk) == kStringPoolChunk)
            readStringPool(chunk);
        else if (u16(chunk) == kStartElementChunk)
            readStartElement(chunk);
    }
}

// Linear search in file order, so when two elements share a name, the earlier one wins.
const BinaryManifest::Attribute& BinaryManifest::attribute(const QString& element,
                                                           const QString& name) const {
    for (const Attribute& attribute : fAttributes)
        if (attribute.element == element && attribute.name == name)
            return attribute;
    throw Error(QStringLiteral("The manifest has no attribute %1 on %2").arg(name, element));
}

// Little-endian, so bytes 0x03 0x00 give 3. The bound is checked before any byte is touched.
std::uint16_t BinaryManifest::u16(qsizetype offset) const {
    if (offset < 0 || offset + 2 > fBytes.size())
        throw Malformed(QStringLiteral("read past the end at %1").arg(offset));
    const auto* p = reinterpret_cast<const unsigned char*>(fBytes.constData()) + offset;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t BinaryManifest::u32(qsizetype offset) const {
    // The low half comes first, and both halves go through u16's bounds check.
    return u16(offset) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
}

QString BinaryManifest::poolString(std::uint32_t index) const {
    // The all-ones index marks an absent string and yields an empty text rather than an error.
    if (index == kNoString)
        return {};
    if (index >= static_cast<std::uint32_t>(fStrings.size()))
        throw Malformed(QStringLiteral("string number %1 out of range").arg(index));
    return fStrings[static_cast<qsizetype>(index)];
}

// Fields are relative to the chunk: the count at 8, the flags at 16 and the start of the text data
// at 20. The offset table follows the chunk header, whose size is at chunk+2. A later pool
// replaces an earlier one.
void BinaryManifest::readStringPool(qsizetype chunk) {
    const std::uint32_t count = u32(chunk + 8);
    const bool utf8 = (u32(chunk + 16) & kUtf8Flag) != 0;
    const qsizetype start = chunk + u32(chunk + 20);
    const qsizetype offsets = chunk + u16(chunk + 2);
    fStrings.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        qsizetype at = start + u32(offsets + 4 * i);
        if (utf8) {
            // Lengths in UTF-16 units and then in bytes, each one or two bytes long.
            for (int length = 0; length < 2; ++length)
                at += (static_cast<unsigned char>(fBytes.at(at)) & 0x80) ? 2 : 1;
            const qsizetype end = fBytes.indexOf('\0', at);
            if (end < 0)
                throw Malformed(QStringLiteral("unterminated string %1").arg(i));
            fStrings << QString::fromUtf8(fBytes.mid(at, end - at));
        } else {
            qsizetype length = u16(at);
            at += 2;
            // A set top bit widens the length to 31 bits across two units: 0x8001 followed by
            // 0x0002 gives 0x10002, which is 65538 characters.
            if (length & 0x8000) {
                length = ((length & 0x7FFF) << 16) | u16(at);
                at += 2;
            }
            QString text;
            for (qsizetype n = 0; n < length; ++n)
                text += QChar(u16(at + 2 * n));
            fStrings << text;
        }
    }
}

void BinaryManifest::readStartElement(qsizetype chunk) {
    // The attribute start at extension+8 is relative to the extension, and attribute n lies at
    // first + n*size. For example, a start of 20 and a size of 20 put the second attribute at
    // extension+40.
    const qsizetype extension = chunk + kNodeHeaderSize;
    const QString element = poolString(u32(extension + 4));
    const qsizetype first = extension + u16(extension + 8);
    const qsizetype size = u16(extension + 10);
    const int count = u16(extension + 12);
    for (int n = 0; n < count; ++n) {
        const qsizetype at = first + n * size;
        Attribute attribute;
        attribute.element = element;
        attribute.name = poolString(u32(at + 4));
        const std::uint32_t raw = u32(at + 8);
        attribute.rawString = raw == kNoString ? -1 : static_cast<std::int64_t>(raw);
        // The value's data type is the byte at at+15, taken here as the high byte of the
        // little-endian unit at at+14.
        attribute.dataType = static_cast<std::uint8_t>(u16(at + 14) >> 8);
        attribute.dataOffset = at + 16;
        attribute.data = u32(at + 16);
        fAttributes.push_back(attribute);
    }
}

} // namespace quarmel
