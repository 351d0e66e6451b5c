/*
 * Runs the Manifest.jar tool against a compiled manifest and checks what it writes. SetUp has aapt
 * build a fresh package in each test's folder. It also records the pool numbers of the placeholder
 * texts, which the tool's command line passes next to each new text. The first test repacks the
 * tool's output into a copy of the package and reads it back through aapt's xmltree, badging and
 * xmlstrings dumps. The second test feeds bad arguments and broken files and requires a failure
 * that leaves the output folder as it was. The third test builds a UTF-8 pool with a style span by
 * hand and checks that both survive.
 */
#include "ToolTestSupport.h"
#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

namespace quarmel {
namespace {

using test::NewTestFolder;
using test::ReadBytes;
using test::RunProgram;

// Used both as the entry name inside a package and as the file name inside a folder.
const QString kManifest = QStringLiteral("AndroidManifest.xml");

// The number of each string in a compiled manifest's pool, as Debian's aapt lists them.
QHash<QString, int> StringNumbers(const QString& apk) {
    // The dump prints one "String #N: text" line for each pool entry.
    const test::ProgramRun dump =
        RunProgram(QStringLiteral("aapt"), {QStringLiteral("dump"), QStringLiteral("--values"),
                                            QStringLiteral("xmlstrings"), apk, kManifest});
    QHash<QString, int> numbers;
    // MultilineOption lets ^ and $ match at every line of the dump. Capture 1 is the index and
    // capture 2 is the text.
    const QRegularExpression line(QStringLiteral("^String #(\\d+): (.*)$"),
                                  QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : line.globalMatch(dump.output)) {
        // The text is the key, so if a text occurs twice, the later index replaces the earlier
        // one.
        numbers.insert(match.captured(2), match.captured(1).toInt());
    }
    return numbers;
}

// The package apk with its manifest replaced by the one in folder, for aapt to read.
QString Repack(const QString& apk, const QString& folder) {
    const QString copy = folder + QStringLiteral("repacked.apk");
    // QFile::copy refuses to overwrite an existing file, so a copy left by an earlier case is
    // removed first.
    QFile::remove(copy);
    QFile::copy(apk, copy);
    // The working folder is the tool's output folder, so the updated entry is named plainly
    // AndroidManifest.xml. The "M" flag keeps jar from adding a META-INF manifest.
    const test::ProgramRun jar = RunProgram(
        QStringLiteral("jar"), {QStringLiteral("ufM"), copy, kManifest}, {.workingFolder = folder});
    // This is an EXPECT and not an ASSERT because the helper returns a value. A failed update
    // shows up again in the dumps that follow.
    EXPECT_EQ(jar.exitCode, 0) << jar.output.toStdString();
    return copy;
}

QString Dump(const QString& what, const QString& apk) {
    QStringList arguments{QStringLiteral("dump"), what, apk};
    // Only xmltree takes an entry name after the package; badging reads the package alone.
    if (what == QStringLiteral("xmltree")) {
        arguments << kManifest;
    }
    return RunProgram(QStringLiteral("aapt"), arguments).output;
}

// exitCode is optional; a null pointer means the caller ignores it.
QString RunManifestTool(const QString& arguments, int* exitCode = nullptr) {
    return RunCommand(JavaToolCommand(QStringLiteral("Manifest.jar"), arguments), ToolFolder(),
                      exitCode);
}

class ManifestToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // NewTestFolder empties the folder first, so nothing carries over from an earlier test.
        folder = NewTestFolder(QStringLiteral("manifest"));
        package = test::MakeTestPackage(folder);
        out = folder + QStringLiteral("out/");
        QDir().mkpath(out);
        // These are the numbers of the unchanged package; later cases compare their output with
        // them.
        numbers = StringNumbers(package.apk);
        // The pool must hold the meta-data text; otherwise the cases that pass its number as the
        // service index mean nothing.
        ASSERT_TRUE(numbers.contains(QStringLiteral("publisher-placeholder")));
    }

    // A text missing from the pool gives -1, and that value then reaches the tool as an argument.
    int Number(const char* text) const { return numbers.value(QString::fromUtf8(text), -1); }

    // The pipeline's command line: folders and texts quoted, numbers and the id bare.
    QString Arguments(const QString& packageName, const QString& appName,
                      const QString& versionName, const QString& id, int serviceIndex) const {
        // The first arg call fills %1 to %3, and each later single arg fills the lowest remaining
        // placeholder, through to %12. The app name and its number are passed twice. The id is
        // unquoted, so an empty id leaves two spaces and the line splits into eleven arguments.
        return QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
            .arg(QuoteArgument(package.manifest), QuoteArgument(out), QuoteArgument(packageName))
            .arg(Number("com.example.placeholder"))
            .arg(QuoteArgument(appName))
            .arg(Number("Placeholder app name"))
            .arg(QuoteArgument(appName))
            .arg(Number("Placeholder app name"))
            .arg(QuoteArgument(versionName))
            .arg(Number("0.0.0"))
            .arg(id)
            .arg(serviceIndex);
    }

    QString folder;
    QString out;
    test::TestPackage package;
    // The pool indices of the original package, keyed by text.
    QHash<QString, int> numbers;
};

TEST_F(ManifestToolTest, TextsAreReplacedInARealManifest) {
    const struct {
        const char* appName;
        const char* id;
        // When false, the service index passed is 0 rather than the placeholder's number.
        bool serviceIndexGiven;
        // Whether the finished manifest should contain the id in place of "publisher-placeholder".
        bool idUsed;
    } cases[] = {
        {"Spot it", "", false, false},        // eleven arguments: "VI  0"
        {"Spot it", "", true, false},         // eleven arguments, no id to put in place
        {"Spot it", "pub-123", false, false}, // twelve, SV 0: the manifest has no id
        {"Spot it", "pub-123", true, true},   // twelve, the id replaces string SV
        {"Spiel \"ä\" 日本 \\ x", "pub-9", true, true},
        {"A name longer than one hundred and twenty seven characters takes two bytes of length "
         "in a pool, and this one is meant to do exactly that.",
         "", false, false},
    };
    for (const auto& c : cases) {
        // Tags each failure with the app name of its case.
        SCOPED_TRACE(c.appName);
        const QString appName = QString::fromUtf8(c.appName);
        const QString id = QString::fromUtf8(c.id);
        const QString output = RunManifestTool(
            Arguments(QStringLiteral("com.kitzo.spot"), appName, QStringLiteral("1.2 beta"), id,
                      c.serviceIndexGiven ? Number("publisher-placeholder") : 0));
        // An ASSERT here ends the whole test at the first case where the tool fails.
        ASSERT_FALSE(HasToolException(output)) << output.toStdString();

        const QString apk = Repack(package.apk, out);
        const QString tree = Dump(QStringLiteral("xmltree"), apk);
        EXPECT_TRUE(tree.contains(QStringLiteral("package=\"com.kitzo.spot\"")))
            << tree.toStdString();
        // aapt shows a backslash and a quote each with a backslash before it.
        const QString shown = QString(appName)
                                  .replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
                                  .replace(QStringLiteral("\""), QStringLiteral("\\\""));
        // Exactly 2, because both the application and the activity carry the label and both must
        // change.
        EXPECT_EQ(tree.count(QStringLiteral("android:label(0x01010001)=\"%1\"").arg(shown)), 2)
            << tree.toStdString();
        EXPECT_TRUE(tree.contains(QStringLiteral("android:versionName(0x0101021c)=\"1.2 beta\"")));
        // Any attribute value starting with pub- can only be the id put in place.
        EXPECT_EQ(tree.contains(QStringLiteral("=\"pub-")), c.idUsed);
        EXPECT_EQ(tree.contains(QStringLiteral("publisher-placeholder")), !c.idUsed);

        const QString badging = Dump(QStringLiteral("badging"), apk);
        EXPECT_TRUE(badging.contains(QStringLiteral(
            "package: name='com.kitzo.spot' versionCode='1' versionName='1.2 beta'")))
            << badging.toStdString();
        // The number of distinct pool texts stays as before: replacing strings neither adds nor
        // drops entries.
        EXPECT_EQ(StringNumbers(apk).size(), numbers.size());
    }
}

// A binary XML file holding only a string pool: its header, the offset of its one string and
// the string data (UTF-8).
QByteArray PoolOnlyManifest(const QByteArray& poolHeader, const QByteArray& rest) {
    // The leading 0x0001 is the pool chunk type, which Utf8ManifestWithStyle writes too; the
    // caller supplies the rest of the header.
    const QByteArray pool = QByteArray::fromHex("0100") + poolHeader + rest;
    // The file header has type 0x0003 and a header size of 8. Its size field starts as zero.
    QByteArray file = QByteArray::fromHex("0300080000000000") + pool;
    // The total size goes at byte 4, little-endian, and covers the header plus the pool.
    qToLittleEndian(quint32(file.size()), file.data() + 4);
    return file;
}

TEST_F(ManifestToolTest, FailuresWriteNothing) {
    // A valid argument line with an empty id and service index 0. Most cases pair it with a broken
    // input file.
    const QString good =
        Arguments(QStringLiteral("a.b"), QStringLiteral("n"), QStringLiteral("1"), QString(), 0);
    // The real compiled manifest, the base from which several broken inputs are cut or patched.
    const QByteArray manifest = ReadBytes(package.manifest + kManifest);
    const char* malformed = "malformed binary XML";
    // The out-of-range case puts 4000 in place of the label's pool number in both label pairs. The
    // truncated case drops the last 9 bytes. The pool-too-large case overwrites bytes 12 to 15,
    // the pool chunk's size field, which follows the 8-byte file header and the pool's type and
    // header size.
    const struct {
        const char* what;
        QString arguments;
        QByteArray input;
        const char* says;
    } cases[] = {
        {"number out of range",
         QString(good).replace(QStringLiteral(" \"n\" %1 ").arg(Number("Placeholder app name")),
                               QStringLiteral(" \"n\" 4000 ")),
         manifest, "outside the pool"},
        {"too few arguments", QStringLiteral(" \"%1\" \"%2\" \"a.b\" 1").arg(package.manifest, out),
         manifest, "arguments"},
        {"missing manifest", good, QByteArray(), "NoSuchFile"},
        {"truncated manifest", good, manifest.left(manifest.size() - 9), malformed},
        {"not binary XML", good, QByteArray("<manifest package=\"x\"/>"), malformed},
        {"pool chunk too large", good,
         QByteArray(manifest).replace(12, 4, QByteArray::fromHex("ffff0000")), malformed},
        // Each of these ended in a bare BufferUnderflowException or IndexOutOfBoundsException.
        {"pool chunk shorter than its header", good,
         PoolOnlyManifest(QByteArray::fromHex("080008000000"), {}), malformed},
        {"string length cut by the end of the pool", good,
         PoolOnlyManifest(QByteArray::fromHex("1c002400000001000000000000000001000020000000"
                                              "00000000"),
                          QByteArray::fromHex("0300000000000080")),
         malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty input means the case leaves the manifest absent.
        QFile::remove(package.manifest + kManifest);
        if (!c.input.isEmpty()) {
            test::WriteBytes(package.manifest + kManifest, c.input);
        }
        // Each case runs once with no earlier output and once with a file already in place, which
        // must survive unchanged.
        for (const bool outputExists : {false, true}) {
            QFile::remove(out + kManifest);
            if (outputExists) {
                test::WriteBytes(out + kManifest, "earlier");
            }
            int exitCode = 0;
            const QString output = RunManifestTool(c.arguments, &exitCode);
            EXPECT_TRUE(HasToolException(output)) << output.toStdString();
            EXPECT_TRUE(output.contains(QLatin1String(c.says))) << output.toStdString();
            // Every failure must end with exit code 1, whatever the message.
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(QFile::exists(out + kManifest), outputExists);
            // Hidden entries are counted too, so a temporary file left by a failed write also
            // fails the check.
            EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), outputExists ? 1 : 0);
            if (outputExists) {
                EXPECT_EQ(ReadBytes(out + kManifest), QByteArray("earlier"));
            }
        }
    }
}

// A small manifest with a UTF-8 string pool whose first string carries a style span: the
// element <manifest package="com.example.placeholder" label="Styled app name"/>.
QByteArray Utf8ManifestWithStyle() {
    // Pool indices are 0 to 6 in this order. The element refers to 1, 2, 3 and 4, and the style
    // tag refers to 5 ("b").
    const QList<QByteArray> strings{
        "Styled app name", "manifest", "package", "com.example.placeholder", "label", "b", "0.0.0"};
    QByteArray pool;
    QByteArray data;
    QList<quint32> offsets;
    for (const QByteArray& s : strings) {
        // Offsets are relative to the start of the string data, not of the chunk.
        offsets << quint32(data.size());
        // A UTF-8 entry is its character count, its byte count, the bytes and a terminating zero.
        // Both counts fit in one byte because every text is ASCII and under 128 long. Example:
        // "label" becomes 05 05 l a b e l 00, which is 8 bytes.
        data += char(s.size());
        data += char(s.size());
        data += s + '\0';
    }
    // The seven entries take 85 bytes, padded to 88 so the style data starts on a 4-byte boundary.
    while (data.size() % 4) {
        data += '\0';
    }
    auto u16 = [](QByteArray& out, quint16 v) {
        out += QByteArray(2, 0);
        qToLittleEndian(v, out.data() + out.size() - 2);
    };
    auto u32 = [](QByteArray& out, quint32 v) {
        out += QByteArray(4, 0);
        qToLittleEndian(v, out.data() + out.size() - 4);
    };
    // This is the 28-byte pool header plus seven string offsets and one style offset: 28 + 32 =
    // 60.
    const quint32 stringsStart = 28 + 4 * (strings.size() + 1);
    QByteArray styles;
    // One span tags characters 0 to 5 of string 0 with tag string 5. The all-ones words after it
    // end the span list and the style data.
    for (quint32 word : {5u, 0u, 5u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}) {
        u32(styles, word);
    }
    // The fields are type, header size, chunk size (60 + 88 + 24 = 172), 7 strings, 1 style, the
    // UTF-8 flag 0x100, the string start and the style start.
    u16(pool, 0x0001);
    u16(pool, 28);
    u32(pool, stringsStart + data.size() + styles.size());
    u32(pool, strings.size());
    u32(pool, 1);
    u32(pool, 0x100);
    u32(pool, stringsStart);
    u32(pool, stringsStart + data.size());
    for (quint32 offset : offsets) {
        u32(pool, offset);
    }
    // The offset of the one style entry, which belongs to string 0.
    u32(pool, 0);
    pool += data + styles;

    // The start tag's chunk size of 76 is a 16-byte header, a 20-byte extension and two 20-byte
    // attributes. Its name is string 1, "manifest", with no namespace.
    QByteArray element;
    u16(element, 0x0102);
    u16(element, 16);
    u32(element, 76);
    u32(element, 1);
    u32(element, 0xFFFFFFFF);
    u32(element, 0xFFFFFFFF);
    u32(element, 1);
    for (quint16 v : {20, 20, 2, 0, 0, 0}) {
        u16(element, v);
    }
    // package takes string 3 and label takes string 0, the styled text. Each value is typed 0x03,
    // a string reference, with data equal to its raw index.
    for (quint32 name : {2u, 4u}) {
        const quint32 value = name == 2 ? 3 : 0;
        u32(element, 0xFFFFFFFF);
        u32(element, name);
        u32(element, value);
        u16(element, 8);
        element += '\0';
        element += char(0x03);
        u32(element, value);
    }
    // The end tag repeats the line, namespace and name of the start tag in a 24-byte chunk.
    u16(element, 0x0103);
    u16(element, 16);
    u32(element, 24);
    u32(element, 1);
    u32(element, 0xFFFFFFFF);
    u32(element, 0xFFFFFFFF);
    u32(element, 1);

    QByteArray file;
    u16(file, 0x0003);
    u16(file, 8);
    // The file chunk is just the header, pool and element, with no resource map.
    u32(file, 8 + pool.size() + element.size());
    return file + pool + element;
}

TEST(ManifestToolUtf8, Utf8PoolKeepsItsEncodingAndStyles) {
    const QString in = NewTestFolder(QStringLiteral("manifest-utf8-in"));
    const QString out = NewTestFolder(QStringLiteral("manifest-utf8-out"));
    test::WriteBytes(in + kManifest, Utf8ManifestWithStyle());
    // The last argument is false, so the archive is compressed; aapt reads the manifest from the
    // archive, not from the folder.
    test::MakeArchive(in + QStringLiteral("before.apk"), in, {kManifest}, false);
    // Checks that aapt can read the handmade file before the tool runs at all.
    ASSERT_TRUE(Dump(QStringLiteral("xmltree"), in + QStringLiteral("before.apk"))
                    .contains(QStringLiteral("label=\"Styled app name\"")));

    // The new package name replaces string 3 and both labels replace string 0, the styled one. The
    // version replaces string 6. The id is empty and the service index is 0.
    const QString output = RunManifestTool(
        QStringLiteral(
            " \"%1\" \"%2\" \"org.ü.game\" 3 \"Ünïcode name\" 0 \"Ünïcode name\" 0 \"2.0\" 6  0")
            .arg(in, out));
    ASSERT_FALSE(HasToolException(output)) << output.toStdString();
    test::MakeArchive(out + QStringLiteral("after.apk"), out, {kManifest}, false);
    const QString tree = Dump(QStringLiteral("xmltree"), out + QStringLiteral("after.apk"));
    EXPECT_TRUE(tree.contains(QStringLiteral("package=\"org.ü.game\""))) << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("label=\"Ünïcode name\""))) << tree.toStdString();

    const QString strings =
        RunProgram(QStringLiteral("aapt"),
                   {QStringLiteral("dump"), QStringLiteral("--values"),
                    QStringLiteral("xmlstrings"), out + QStringLiteral("after.apk"), kManifest})
            .output;
    // The rewritten pool must stay UTF-8 rather than be turned into another encoding.
    EXPECT_TRUE(strings.contains(QStringLiteral("UTF-8"))) << strings.toStdString();
    // The style span on the replaced label must still be there.
    EXPECT_TRUE(strings.contains(QStringLiteral("1 styles"))) << strings.toStdString();
}

} // namespace
} // namespace quarmel
