#pragma once

#include "ZipLayout.h"

#include <string>
#include <vector>

namespace quarmel {

// Whether every stored entry's data starts on a multiple of the alignment, with one line per
// entry: its data offset, its name and the verdict.
struct AlignmentCheck {
    std::vector<std::string> lines;
    bool aligned = true;
};

// A copy of archive whose stored entries' data start on multiples of alignment (1 to 65535).
// The padding is an extra field of the local header (id 0xD935: the alignment, then zeros);
// such a field left by an earlier alignment is replaced. Entries keep their order and bytes;
// the central directory's offsets follow. Throws std::runtime_error for a malformed archive.
std::vector<std::uint8_t> AlignArchive(Bytes archive, unsigned alignment);

AlignmentCheck CheckAlignment(Bytes archive, unsigned alignment);

// Throws std::runtime_error unless copy holds the entries of original in the same order with
// the same data, central directory records (offsets aside) and archive comment.
void VerifyCopy(Bytes original, Bytes copy);

} // namespace quarmel
