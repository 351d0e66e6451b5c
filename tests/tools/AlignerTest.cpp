/*
 * Runs the bundled zipalign from the tool folder on archives built in a per-test folder, and
 * judges the result with the zipalign on the search path, the jar tool and zipcmp. SetUp writes
 * six small files for each test, and each test packs them stored or deflated. ExpectAlignedCopy
 * aligns an archive, checks the copy several ways, then aligns the copy again to show that nothing
 * changes. Other tests give the aligner bad arguments, damaged input or a crafted archive whose
 * directory records all share one local entry. In those cases it must refuse and leave every file
 * as it was.
 */
#include "ToolTestSupport.h"
#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace quarmel {
namespace {

using test::NewTestFolder;
using test::ReadBytes;
using test::RunProgram;

// Starts the aligner under test from ToolFolder(); the returned run carries both its exit code and
// its printed output.
test::ProgramRun Align(const QStringList& arguments) {
    return RunProgram(ToolFolder() + QStringLiteral("zipalign"), arguments);
}

// Runs the system zipalign in check mode at 4-byte alignment. Tests treat a nonzero exit as "some
// entry is misaligned", both to confirm that an input needs work and to verify an output.
test::ProgramRun CheckWithAndroidsZipalign(const QString& archive) {
    return RunProgram(QStringLiteral("zipalign"),
                      {QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("4"), archive});
}

// The same archive with a comment appended to its end record.
QByteArray WithComment(QByteArray archive, const QByteArray& comment) {
    // Takes the last match of the end-record signature, so a matching byte run inside stored file
    // data is not picked. The input must contain the signature.
    const qsizetype end = archive.lastIndexOf(QByteArray::fromHex("504b0506"));
    // Writes the comment length as a 16-bit little-endian value 20 bytes past that match, e.g. 9
    // for "a comment", before the comment bytes are appended.
    qToLittleEndian(quint16(comment.size()), archive.data() + end + 20);
    return archive + comment;
}

// Emits the low `bytes` bytes of value, lowest first: LittleEndian(0x0102, 2) gives 02 01. Bits
// above 8*bytes are dropped, so callers must keep values within the field width.
QByteArray LittleEndian(quint32 value, int bytes) {
    QByteArray out(bytes, 0);
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>(value >> (8 * i));
    return out;
}

// One stored entry of dataSize bytes, which a central directory of `entries` records names
// again and again: about 1 MB that would align into gigabytes.
QByteArray ArchiveOfOneRecordNamedManyTimes(int dataSize, int entries) {
    const QByteArray name = "a.bin";
    // A zero word, dataSize twice, the name length and a zero two-byte field. The local header and
    // every directory record share these 16 bytes verbatim.
    const QByteArray sizes = LittleEndian(0, 4) + LittleEndian(dataSize, 4) +
                             LittleEndian(dataSize, 4) + LittleEndian(name.size(), 2) +
                             LittleEndian(0, 2);
    // The local entry starts at offset 0 and is 14 + 16 header bytes, the 5-byte name and dataSize
    // filler bytes.
    QByteArray archive = QByteArray::fromHex("504b03040a000000000000000000") + sizes + name +
                         QByteArray(dataSize, 'x');
    // Each record is 16 + 16 + 10 + 4 + 5 = 51 bytes. Its four-byte field before the name is 0, so
    // every record refers to the single local entry at the start of the archive.
    QByteArray record = QByteArray::fromHex("504b01021e030a000000000000000000") + sizes +
                        QByteArray(10, 0) + LittleEndian(0, 4) + name;
    // The directory offset is the size of the local entry: 30 + 5 + 100000 = 100035 for the test's
    // data size.
    const qsizetype central = archive.size();
    // 20000 copies give 20000 × 51 = 1,020,000 bytes of directory. The file is therefore about 1.1
    // MB, while copying each entry separately would write 20000 × 100000 bytes, about 2 GB.
    for (int i = 0; i < entries; ++i)
        archive += record;
    // Entry counts go into two-byte fields, so entries must stay at or below 65535. The directory
    // size archive.size() - central is taken before the end record is added.
    return archive + QByteArray::fromHex("504b050600000000") + LittleEndian(entries, 2) +
           LittleEndian(entries, 2) + LittleEndian(archive.size() - central, 4) +
           LittleEndian(central, 4) + LittleEndian(0, 2);
}

// Fixture giving each test its own folder, whose path ends in a separator as the concatenations
// below assume, and the names of the files to pack.
class AlignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = NewTestFolder(QStringLiteral("aligner"));
        QDir().mkpath(folder + QStringLiteral("files/d"));
        // None of these sizes is a multiple of 4, so entries packed back to back land at offsets
        // that need padding.
        const int sizes[] = {1, 2, 3, 5, 77, 1001};
        for (int size : sizes) {
            const QString name = QStringLiteral("files/d/f%1.bin").arg(size);
            // Each file repeats one letter chosen by its size modulo 26, e.g. 77 gives 'z' and
            // 1001 gives 'n', so the file contents differ.
            test::WriteBytes(folder + name, QByteArray(size, char('a' + size % 26)));
            // mid(6) drops the leading "files/", leaving names such as "d/f77.bin" relative to the
            // folder that MakeArchive packs.
            files << name.mid(6);
        }
    }

    // Aligns input into a new output and checks the output with Debian's zipalign, the
    // content with the JDK's jar tool, and that the input stayed as it was.
    void ExpectAlignedCopy(const QString& input) {
        // Snapshot taken before the run, so the check below shows that the aligner leaves its
        // input byte-for-byte unchanged.
        const QByteArray before = ReadBytes(input);
        const QString output = folder + QStringLiteral("aligned.apk");
        // -f permits an existing output; the refusal cases show that the aligner fails without it.
        const test::ProgramRun run =
            Align({QStringLiteral("-f"), QStringLiteral("-v"), QStringLiteral("4"), input, output});
        EXPECT_TRUE(HasAlignerSuccess(run.output)) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(ReadBytes(input), before);

        const test::ProgramRun check = CheckWithAndroidsZipalign(output);
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        // Exit status alone is not trusted: any entry the checker marks BAD also fails the test.
        EXPECT_FALSE(check.output.contains(QStringLiteral("BAD")));
        // jar tvf listings must match, so alignment changes no entry name, size or time; zipcmp
        // then compares the contents.
        const auto listing = [](const QString& archive) {
            return RunProgram(QStringLiteral("jar"), {QStringLiteral("tvf"), archive}).output;
        };
        EXPECT_EQ(listing(output), listing(input));
        EXPECT_EQ(RunProgram(QStringLiteral("zipcmp"), {input, output}).exitCode, 0);

        // Aligning an aligned archive changes nothing.
        const QString again = folder + QStringLiteral("again.apk");
        // The first run's output is the input here. Byte equality shows that already aligned
        // entries get no further padding.
        Align({QStringLiteral("-f"), QStringLiteral("4"), output, again});
        EXPECT_EQ(ReadBytes(again), ReadBytes(output));
    }

    QString folder;
    QStringList files;
};

TEST_F(AlignerTest, StoredEntriesAreAligned) {
    const QString archive = folder + QStringLiteral("stored.zip");
    // The last argument true packs stored entries, which gives an input that fails the alignment
    // check.
    test::MakeArchive(archive, folder + QStringLiteral("files"), files, true);
    // Guards the premise: if the input were aligned already, a passing ExpectAlignedCopy would
    // prove nothing.
    ASSERT_NE(CheckWithAndroidsZipalign(archive).exitCode, 0) << "the input should need aligning";
    ExpectAlignedCopy(archive);
}

TEST_F(AlignerTest, CompressedEntriesWithDataDescriptorsAreCopied) {
    const QString archive = folder + QStringLiteral("deflated.zip");
    test::MakeArchive(archive, folder + QStringLiteral("files"), files, false);
    ExpectAlignedCopy(archive);
}

TEST_F(AlignerTest, ArchiveCommentIsKept) {
    const QString plain = folder + QStringLiteral("plain.zip");
    test::MakeArchive(plain, folder + QStringLiteral("files"), files, true);
    const QString commented = folder + QStringLiteral("commented.zip");
    // Grafts the comment onto the end record, so the aligner must carry it over; the last check
    // reads it back at the very end of the output.
    test::WriteBytes(commented, WithComment(ReadBytes(plain), "a comment"));
    ExpectAlignedCopy(commented);
    EXPECT_TRUE(ReadBytes(folder + QStringLiteral("aligned.apk")).endsWith("a comment"));
}

TEST_F(AlignerTest, AndroidPackageIsAligned) {
    ExpectAlignedCopy(test::MakeTestPackage(folder + QStringLiteral("package/")).apk);
}

TEST_F(AlignerTest, RefusalsNeverDamageAFile) {
    const QString archive = folder + QStringLiteral("stored.zip");
    test::MakeArchive(archive, folder + QStringLiteral("files"), files, true);
    const QByteArray original = ReadBytes(archive);
    const QString garbage = folder + QStringLiteral("garbage.zip");
    // Dropping the final 30 bytes cuts into the end of the archive, so the aligner must reject it
    // as input.
    test::WriteBytes(garbage, original.left(original.size() - 30));
    const QString existing = folder + QStringLiteral("existing.apk");

    // Each case must print no success, exit nonzero, and leave the archive, the existing output
    // and the folder untouched.
    const struct {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"same file", {QStringLiteral("-f"), QStringLiteral("4"), archive, archive}},
        {"same file by another path",
         {QStringLiteral("-f"), QStringLiteral("4"), archive,
          folder + QStringLiteral("files/../stored.zip")}},
        {"output exists without -f", {QStringLiteral("4"), archive, existing}},
        {"truncated input", {QStringLiteral("-f"), QStringLiteral("4"), garbage, existing}},
        {"missing input",
         {QStringLiteral("-f"), QStringLiteral("4"), archive + QStringLiteral("x"), existing}},
        {"bad alignment", {QStringLiteral("-f"), QStringLiteral("four"), archive, existing}},
        {"missing output folder",
         {QStringLiteral("-f"), QStringLiteral("4"), archive,
          folder + QStringLiteral("none/out.apk")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten for each case, so that one case overwriting it cannot hide the next.
        test::WriteBytes(existing, "keep me");
        const test::ProgramRun run = Align(c.arguments);
        EXPECT_FALSE(HasAlignerSuccess(run.output)) << run.output.toStdString();
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(ReadBytes(archive), original);
        EXPECT_EQ(ReadBytes(existing), QByteArray("keep me"));
        // Files matching *.aligning-*, hidden ones included, would show that an output was begun;
        // none may remain.
        EXPECT_EQ(
            QDir(folder).entryList({QStringLiteral("*.aligning-*")}, QDir::Files | QDir::Hidden),
            QStringList());
    }
}

TEST_F(AlignerTest, EntriesSharingOneRecordAreRefused) {
    const QString archive = folder + QStringLiteral("shared.zip");
    // About 1.1 MB on disk that would grow to about 2 GB if each directory record were copied as
    // its own entry.
    test::WriteBytes(archive, ArchiveOfOneRecordNamedManyTimes(100000, 20000));
    const QString output = folder + QStringLiteral("out.apk");
    // Both the aligning form and the -c check form must detect the overlap and report it.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("4"), archive, output},
          QStringList{QStringLiteral("-c"), QStringLiteral("4"), archive}}) {
        const test::ProgramRun run = Align(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QStringLiteral("entries of the archive overlap")))
            << run.output.toStdString();
    }
    // Refusal happens before any output file is created.
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(AlignerTest, CheckModeJudgesAlignment) {
    const QString archive = folder + QStringLiteral("stored.zip");
    test::MakeArchive(archive, folder + QStringLiteral("files"), files, true);
    EXPECT_FALSE(
        HasAlignerSuccess(Align({QStringLiteral("-c"), QStringLiteral("4"), archive}).output));
    const QString aligned = folder + QStringLiteral("aligned.apk");
    // This run's result is not asserted; the check that follows judges it.
    Align({QStringLiteral("4"), archive, aligned});
    const test::ProgramRun check =
        Align({QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("4"), aligned});
    EXPECT_TRUE(HasAlignerSuccess(check.output)) << check.output.toStdString();
    // -v lists each entry with its verdict, e.g. the 3-byte file as "d/f3.bin (OK)".
    EXPECT_TRUE(check.output.contains(QStringLiteral("d/f3.bin (OK)")));
}

} // namespace
} // namespace quarmel
