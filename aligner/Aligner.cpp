/*
 * Builds a copy of a ZIP archive in which every stored entry's data begins on a multiple of the
 * alignment, reports an archive's alignment, and verifies a copy against its source. All three
 * first parse the archive with ReadZipLayout and ReadLocalRecords and then work only on byte
 * positions. AlignArchive copies each local record in file order, swapping any old padding field
 * for a fresh one, and remembers where each record landed. It then copies the central directory
 * records and the end record unchanged except for their offset fields, which it patches to the new
 * positions. VerifyCopy compares everything those patches leave alone.
 */
#include "Aligner.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace quarmel {

namespace {

// The id marks the padding field that AppendAlignmentField adds and ExtraWithoutAlignment strips,
// so aligning an aligned archive again replaces the field instead of stacking a second one.
constexpr std::uint16_t kAlignmentFieldId = 0xD935;
constexpr std::size_t kExtraHeaderSize = 4;
// A padding field is at least its 4-byte header plus the 2-byte alignment value; the padding zeros
// follow.
constexpr std::size_t kAlignmentFieldMinSize = kExtraHeaderSize + 2;
// Byte positions inside records: the local header offset within a central directory record, and
// the central directory offset within the end record.
constexpr std::size_t kCentralOffsetField = 42;
constexpr std::size_t kEndRecordOffsetField = 16;

void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

void Append(std::vector<std::uint8_t>& out, Bytes bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Refuses positions that do not fit 32 bits, and 0xFFFFFFFF itself too, since ReadCentralRecord
// takes that value as a ZIP64 marker and would reject the copy.
std::uint32_t ArchiveOffset(std::size_t position) {
    Require(position <= std::numeric_limits<std::uint32_t>::max() - 1,
            "the aligned archive would need ZIP64");
    return static_cast<std::uint32_t>(position);
}

// The extra field without earlier alignment padding; kept whole when it is not a well-formed
// list of fields.
std::vector<std::uint8_t> ExtraWithoutAlignment(Bytes extra) {
    // Walks the fields by their 2-byte id and 2-byte data size. A cut-off field header, or a size
    // running past the end, returns the whole field unchanged. For example, 10 bytes whose first
    // field claims 8 data bytes (12 in all) are kept whole rather than dropping bytes of unknown
    // layout.
    std::vector<std::uint8_t> kept;
    for (std::size_t at = 0; at < extra.size();) {
        if (extra.size() - at < kExtraHeaderSize) {
            return {extra.begin(), extra.end()};
        }
        const std::size_t size = kExtraHeaderSize + ReadU16(extra, at + 2);
        if (size > extra.size() - at) {
            return {extra.begin(), extra.end()};
        }
        if (ReadU16(extra, at) != kAlignmentFieldId) {
            Append(kept, extra.subspan(at, size));
        }
        at += size;
    }
    return kept;
}

// Appends the field that moves data starting at dataStart to a multiple of alignment.
void AppendAlignmentField(std::vector<std::uint8_t>& extra, std::size_t dataStart,
                          unsigned alignment) {
    // The 6-byte field head is counted because dataStart is where the data would start without the
    // field. Example: dataStart 1001, alignment 4: (1001 + 6) % 4 = 3, padding = (4 - 3) % 4 = 1,
    // so the data moves 7 bytes to 1008. The outer % gives 0 rather than alignment when the sum is
    // already aligned.
    const std::size_t padding =
        (alignment - (dataStart + kAlignmentFieldMinSize) % alignment) % alignment;
    const std::size_t at = extra.size();
    // resize fills the new bytes with zero, so the padding is zeros; the field's size word counts
    // the 2-byte alignment value plus the padding.
    extra.resize(at + kAlignmentFieldMinSize + padding, 0);
    WriteU16(extra, at, kAlignmentFieldId);
    WriteU16(extra, at + 2, static_cast<std::uint16_t>(2 + padding));
    WriteU16(extra, at + 4, static_cast<std::uint16_t>(alignment));
}

void AppendLocalRecord(std::vector<std::uint8_t>& out, Bytes archive, const ZipEntry& entry,
                       const LocalRecord& record, unsigned alignment) {
    const std::size_t nameStart = record.start + kLocalHeaderSize;
    std::vector<std::uint8_t> extra =
        ExtraWithoutAlignment(archive.subspan(nameStart + record.nameLength, record.extraLength));
    // This is where the data would land in out with any old padding gone. A compressed entry, or a
    // stored one already aligned, loses its old field and gets no new one.
    const std::size_t dataStart = out.size() + kLocalHeaderSize + record.nameLength + extra.size();
    if (entry.isStored() && dataStart % alignment != 0) {
        AppendAlignmentField(extra, dataStart, alignment);
    }
    // The local header keeps the extra length in 16 bits at offset 28, so a longer field could not
    // be recorded.
    Require(extra.size() <= std::numeric_limits<std::uint16_t>::max(),
            "a local extra field is too large to pad");

    const std::size_t header = out.size();
    // The fixed header is copied as is and only its extra length is rewritten. The name, the data
    // and any data descriptor follow byte for byte, so sizes and checksums stay valid.
    Append(out, archive.subspan(record.start, kLocalHeaderSize));
    WriteU16(out, header + 28, static_cast<std::uint16_t>(extra.size()));
    Append(out, archive.subspan(nameStart, record.nameLength));
    Append(out, extra);
    Append(out, archive.subspan(record.dataStart, record.end - record.dataStart));
}

Bytes EntryData(Bytes archive, const LocalRecord& record) {
    return archive.subspan(record.dataStart, record.end - record.dataStart);
}

bool SameBytes(Bytes a, Bytes b) {
    return std::ranges::equal(a, b);
}

} // namespace

std::vector<std::uint8_t> AlignArchive(Bytes archive, unsigned alignment) {
    Require(alignment >= 1 && alignment <= std::numeric_limits<std::uint16_t>::max(),
            "the alignment must lie between 1 and 65535");
    const ZipLayout layout = ReadZipLayout(archive);
    const auto& entries = layout.entries;
    const std::vector<LocalRecord> records = ReadLocalRecords(archive, layout);

    // Local records are copied in the order they lie in the archive.
    std::vector<std::size_t> order(entries.size());
    // The indices are sorted by old local header offset so that out grows in file order. offsets
    // stays indexed by central directory position for the rewrite of the central records below.
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {},
                             [&](std::size_t i) { return entries[i].localHeaderOffset; });

    std::vector<std::uint8_t> out;
    // Reserves room for the archive plus, for each entry, a padding field of at most 6 + alignment
    // - 1 bytes.
    out.reserve(archive.size() + entries.size() * (kAlignmentFieldMinSize + alignment));
    std::vector<std::uint32_t> offsets(entries.size());
    for (std::size_t i : order) {
        offsets[i] = ArchiveOffset(out.size());
        AppendLocalRecord(out, archive, entries[i], records[i], alignment);
    }

    // The central records keep their lengths, so the directory size in the end record stays right;
    // only the two offset fields change.
    const std::uint32_t centralStart = ArchiveOffset(out.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = out.size();
        Append(out, archive.subspan(entries[i].centralRecord, entries[i].centralRecordSize));
        WriteU32(out, at + kCentralOffsetField, offsets[i]);
    }
    const std::size_t endRecord = out.size();
    // Copies the end record together with its comment, up to the end of the archive.
    Append(out, archive.subspan(layout.endRecord));
    WriteU32(out, endRecord + kEndRecordOffsetField, centralStart);
    return out;
}

AlignmentCheck CheckAlignment(Bytes archive, unsigned alignment) {
    // Zero would make the modulo below divide by zero.
    Require(alignment >= 1, "the alignment must be positive");
    const ZipLayout layout = ReadZipLayout(archive);
    const std::vector<LocalRecord> records = ReadLocalRecords(archive, layout);
    AlignmentCheck check;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ZipEntry& entry = layout.entries[i];
        const std::size_t dataStart = records[i].dataStart;
        const std::size_t misalignment = dataStart % alignment;
        // Compressed entries pass whatever their offset. Example: a stored entry at 1001 with
        // alignment 4 gives "(BAD - 1)" and clears aligned, which then stays false.
        std::string verdict = !entry.isStored()   ? "(OK - compressed)"
                              : misalignment == 0 ? "(OK)"
                                                  : "(BAD - " + std::to_string(misalignment) + ")";
        check.aligned = check.aligned && (!entry.isStored() || misalignment == 0);
        char offset[32];
        // The offset is right-aligned in 8 columns, and the name and the verdict follow it.
        std::snprintf(offset, sizeof offset, "%8zu ", dataStart);
        check.lines.push_back(offset + entry.name + " " + verdict);
    }
    return check;
}

void VerifyCopy(Bytes original, Bytes copy) {
    const ZipLayout before = ReadZipLayout(original);
    const ZipLayout after = ReadZipLayout(copy);
    const std::vector<LocalRecord> recordsBefore = ReadLocalRecords(original, before);
    const std::vector<LocalRecord> recordsAfter = ReadLocalRecords(copy, after);
    // The counts are checked first so that the paired indexing below stays in range.
    Require(before.entries.size() == after.entries.size(), "the copy lost or gained entries");
    // Compares from the end record's comment length onward, that is, the length and the comment,
    // after the central directory offset that AlignArchive rewrote.
    Require(SameBytes(original.subspan(before.endRecord + kEndRecordOffsetField + 4),
                      copy.subspan(after.endRecord + kEndRecordOffsetField + 4)),
            "the copy's archive comment differs");
    for (std::size_t i = 0; i < before.entries.size(); ++i) {
        const ZipEntry& a = before.entries[i];
        const ZipEntry& b = after.entries[i];
        const Bytes recordA = original.subspan(a.centralRecord, a.centralRecordSize);
        const Bytes recordB = copy.subspan(b.centralRecord, b.centralRecordSize);
        // Each central record must match byte for byte except the 4-byte local header offset.
        // Local headers are not compared, since their extra fields are expected to change.
        Require(
            a.centralRecordSize == b.centralRecordSize &&
                SameBytes(recordA.first(kCentralOffsetField), recordB.first(kCentralOffsetField)) &&
                SameBytes(recordA.subspan(kCentralOffsetField + 4),
                          recordB.subspan(kCentralOffsetField + 4)),
            "a central directory record of the copy differs");
        // EntryData spans from dataStart to the record's end, so this covers the data and any data
        // descriptor.
        Require(SameBytes(EntryData(original, recordsBefore[i]), EntryData(copy, recordsAfter[i])),
                "the data of an entry of the copy differs");
    }
}

} // namespace quarmel
