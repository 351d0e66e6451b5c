/*
 * Parses the structure of a ZIP archive held in memory and reads and writes its little-endian
 * fields. ReadZipLayout finds the end of central directory record by scanning back from the end of
 * the file. It checks that the directory fills exactly the bytes before that record and reads each
 * central record into a ZipEntry. ReadLocalRecords needs that layout to find and bound every local
 * record. Every read goes through a range check, so malformed input raises std::runtime_error
 * rather than reading past the span; multi-disk and ZIP64 archives are refused.
 */
#include "ZipLayout.h"

#include <algorithm>
#include <stdexcept>

namespace quarmel {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
// The archive comment's length is a 16-bit field, so the end record lies at most this far before
// the last place it could start.
constexpr std::size_t kMaxCommentLength = 0xFFFF;
constexpr std::size_t kZip64LocatorSize = 20;

void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

// Written as two comparisons so that at + length cannot overflow.
void RequireRange(Bytes bytes, std::size_t at, std::size_t length) {
    Require(at <= bytes.size() && length <= bytes.size() - at, "the archive is truncated");
}

std::size_t FindEndRecord(Bytes archive) {
    Require(archive.size() >= kEndRecordSize, "the file is not a ZIP archive");
    const std::size_t last = archive.size() - kEndRecordSize;
    // Scans back from the last place the 22-byte record fits, at most 65535 bytes further. The
    // loop visits last down to first inclusive. A signature counts only if the comment length at
    // offset 20 makes the record end exactly at the archive's end. For example, a 100-byte archive
    // without a comment has its record at 78, and 78 + 22 + 0 = 100.
    const std::size_t first = last > kMaxCommentLength ? last - kMaxCommentLength : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (ReadU32(archive, at) == kEndSignature &&
            at + kEndRecordSize + ReadU16(archive, at + 20) == archive.size()) {
            return at;
        }
    }
    throw std::runtime_error("the file is not a ZIP archive (no end of central directory)");
}

ZipEntry ReadCentralRecord(Bytes archive, std::size_t at) {
    RequireRange(archive, at, kCentralHeaderSize);
    Require(ReadU32(archive, at) == kCentralSignature, "bad central directory record");
    ZipEntry entry;
    // The fields sit at fixed offsets in the 46-byte central header: method at 10, sizes at 20 and
    // 24, and the name, extra and comment lengths at 28, 30 and 32. The starting disk is at 34 and
    // the local header offset at 42.
    entry.method = ReadU16(archive, at + 10);
    entry.compressedSize = ReadU32(archive, at + 20);
    const std::uint32_t size = ReadU32(archive, at + 24);
    const std::size_t nameLength = ReadU16(archive, at + 28);
    const std::size_t variable = nameLength + ReadU16(archive, at + 30) + ReadU16(archive, at + 32);
    Require(ReadU16(archive, at + 34) == 0, "multi-disk archives are not supported");
    entry.localHeaderOffset = ReadU32(archive, at + 42);
    // 0xFFFFFFFF in any of these fields means the real value lives in a ZIP64 extra field, which
    // is not read.
    Require(entry.compressedSize != 0xFFFFFFFF && size != 0xFFFFFFFF &&
                entry.localHeaderOffset != 0xFFFFFFFF,
            "ZIP64 archives are not supported");
    RequireRange(archive, at + kCentralHeaderSize, variable);
    const auto* name = archive.data() + at + kCentralHeaderSize;
    // The name is kept as raw bytes with no change of encoding, and ReadLocalRecord compares it
    // byte for byte.
    entry.name.assign(name, name + nameLength);
    entry.centralRecord = at;
    entry.centralRecordSize = kCentralHeaderSize + variable;
    return entry;
}

} // namespace

std::uint16_t ReadU16(Bytes bytes, std::size_t at) {
    RequireRange(bytes, at, 2);
    // Little-endian: the low byte comes first.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(Bytes bytes, std::size_t at) {
    return ReadU16(bytes, at) | static_cast<std::uint32_t>(ReadU16(bytes, at + 2)) << 16;
}

void WriteU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    // vector::at throws std::out_of_range, not std::runtime_error, if out is too short.
    out.at(at) = static_cast<std::uint8_t>(value);
    out.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void WriteU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    WriteU16(out, at, static_cast<std::uint16_t>(value));
    WriteU16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

ZipLayout ReadZipLayout(Bytes archive) {
    ZipLayout layout;
    layout.endRecord = FindEndRecord(archive);
    const std::size_t end = layout.endRecord;
    // Offsets 4 and 6 hold this disk's number and the directory's starting disk; both must be zero
    // for a single-disk archive.
    Require(ReadU16(archive, end + 4) == 0 && ReadU16(archive, end + 6) == 0,
            "multi-disk archives are not supported");
    // A ZIP64 locator would sit directly before the end record.
    Require(end < kZip64LocatorSize ||
                ReadU32(archive, end - kZip64LocatorSize) != kZip64LocatorSignature,
            "ZIP64 archives are not supported");
    const std::size_t count = ReadU16(archive, end + 10);
    const std::size_t centralSize = ReadU32(archive, end + 12);
    layout.centralStart = ReadU32(archive, end + 16);
    // The entries on this disk (offset 8) must equal the total, and the directory must end exactly
    // where the end record starts, leaving no gap.
    Require(ReadU16(archive, end + 8) == count && layout.centralStart <= end &&
                centralSize == end - layout.centralStart,
            "the central directory does not fit the archive");

    std::size_t at = layout.centralStart;
    for (std::size_t i = 0; i < count; ++i) {
        layout.entries.push_back(ReadCentralRecord(archive, at));
        at += layout.entries.back().centralRecordSize;
    }
    // The records' own lengths must also add up to the directory size.
    Require(at == end, "the central directory does not fit the archive");
    return layout;
}

LocalRecord ReadLocalRecord(Bytes archive, const ZipLayout& layout, const ZipEntry& entry) {
    // Every range below is checked against the bytes before the central directory, so no local
    // record, its data or its descriptor can reach into it.
    const Bytes local = archive.first(layout.centralStart);
    LocalRecord record;
    record.start = entry.localHeaderOffset;
    RequireRange(local, record.start, kLocalHeaderSize);
    Require(ReadU32(local, record.start) == kLocalSignature, "bad local header");
    const std::uint16_t flags = ReadU16(local, record.start + 6);
    record.nameLength = ReadU16(local, record.start + 26);
    record.extraLength = ReadU16(local, record.start + 28);
    const std::size_t nameStart = record.start + kLocalHeaderSize;
    RequireRange(local, nameStart, record.nameLength + record.extraLength);
    Require(std::equal(entry.name.begin(), entry.name.end(), local.begin() + nameStart,
                       local.begin() + nameStart + record.nameLength) &&
                entry.name.size() == record.nameLength,
            "a local header does not match the central directory");
    record.dataStart = nameStart + record.nameLength + record.extraLength;
    // The data length comes from the central directory, because with the data descriptor flag set
    // the local header's sizes may be zero.
    RequireRange(local, record.dataStart, entry.compressedSize);
    record.dataEnd = record.dataStart + entry.compressedSize;
    record.end = record.dataEnd;
    if (flags & kDataDescriptorFlag) {
        // A descriptor holds the CRC and two 32-bit sizes, 12 bytes, optionally after a 4-byte
        // signature (16 in all). The signature is looked for only if 4 bytes follow the data.
        const bool signature = record.dataEnd + 4 <= local.size() &&
                               ReadU32(local, record.dataEnd) == kDescriptorSignature;
        record.end += signature ? 16 : 12;
        RequireRange(local, record.dataEnd, record.end - record.dataEnd);
    }
    return record;
}

std::vector<LocalRecord> ReadLocalRecords(Bytes archive, const ZipLayout& layout) {
    std::vector<LocalRecord> records;
    records.reserve(layout.entries.size());
    for (const ZipEntry& entry : layout.entries)
        records.push_back(ReadLocalRecord(archive, layout, entry));
    // The pointers are taken after every push_back, so no reallocation can invalidate them.
    std::vector<const LocalRecord*> byStart;
    for (const LocalRecord& record : records)
        byStart.push_back(&record);
    std::ranges::sort(byStart, {}, &LocalRecord::start);
    // Sorted by start, each record must begin at or after the previous one's end. Since every
    // record spans at least the 30-byte header, two entries naming the same offset always fail.
    for (std::size_t i = 1; i < byStart.size(); ++i)
        Require(byStart[i]->start >= byStart[i - 1]->end, "entries of the archive overlap");
    return records;
}

} // namespace quarmel
