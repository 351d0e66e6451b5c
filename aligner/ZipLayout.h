#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarmel {

using Bytes = std::span<const std::uint8_t>;

// One entry as the central directory describes it.
struct ZipEntry {
    std::string name;
    std::uint16_t method = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t localHeaderOffset = 0;
    std::size_t centralRecord = 0;     // position of its central directory record
    std::size_t centralRecordSize = 0; // 46 bytes plus name, extra field and comment

    bool isStored() const { return method == 0; }
};

// Where an entry's local record lies: header, name, extra field, data, data descriptor.
struct LocalRecord {
    std::size_t start = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::size_t dataStart = 0;
    std::size_t dataEnd = 0;
    std::size_t end = 0; // after the data descriptor, if any
};

// The parts of a ZIP archive (PKWARE APPNOTE, without ZIP64 and multi-disk archives).
struct ZipLayout {
    std::vector<ZipEntry> entries; // in central directory order
    std::size_t centralStart = 0;
    std::size_t endRecord = 0; // position of the end of central directory record
};

inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndRecordSize = 22;

std::uint16_t ReadU16(Bytes bytes, std::size_t at);
std::uint32_t ReadU32(Bytes bytes, std::size_t at);
void WriteU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value);
void WriteU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value);

// Reads the central directory. Throws std::runtime_error for anything malformed or
// unsupported.
ZipLayout ReadZipLayout(Bytes archive);

// Reads the local record of entry and checks that it lies before the central directory and
// carries the entry's name.
LocalRecord ReadLocalRecord(Bytes archive, const ZipLayout& layout, const ZipEntry& entry);

// The local records of all entries, in central directory order. Throws std::runtime_error
// unless each is sound and no two overlap: a small archive whose directory names one record
// many times would otherwise make a copy many times its size.
std::vector<LocalRecord> ReadLocalRecords(Bytes archive, const ZipLayout& layout);

} // namespace quarmel
