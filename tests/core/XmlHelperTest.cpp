/*
 * Checks TXmlHelper, which opens an XML file in read or write mode, builds or edits nodes, and
 * reads back values and attributes. Write mode starts empty and writes only on Save, with values
 * going out as CDATA that reads back whatever markers it holds. Read mode parses at construction
 * and raises an Error on a bad or missing file, and SaveToFile can still write a document opened
 * for reading.
 */
#include "model/XmlHelper.h"

#include "TestSupport.h"
#include "util/Error.h"

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

class XmlHelperTest : public quarmel::test::TempFolderTest {};

TEST_F(XmlHelperTest, WritesDeclarationAndCDataValues) {
    const QString file = path("out.xml");
    {
        TXmlHelper xml(file, TXmlOpenMode::xhm_write_file);
        xml.CreateRoot("root");
        xml.AddNodeWithValueToRoot("plain", "a b");
        xml.AddNodeWithValueToRoot("empty", "");
        const XmlNode kept = xml.AddEmptyNodeToRoot("kept");
        xml.AddAttribute(kept, "n", -42);
        xml.Save();
    }
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="utf-8"?>)")) << bytes.data();
    EXPECT_TRUE(bytes.contains("<plain><![CDATA[a b]]></plain>")) << bytes.data();
    // An empty value still gets an empty CDATA section, not a self-closed element.
    EXPECT_TRUE(bytes.contains("<empty><![CDATA[]]></empty>")) << bytes.data();

    const TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
    // A child with an empty value and a child that is missing both read as an empty string.
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "empty"), "");
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "missing"), "");
    // Attributes are stored as text, so the int -42 reads back as "-42".
    EXPECT_EQ(TXmlHelper::getAttribute(xml.getChildOfRoot("kept", 0), "n", "default"), "-42");
}

// Whatever a value holds (the end marker of a section, a start marker, line ends, blanks
// only), it reads back exactly, whether added, set as a value or changed, and as an attribute.
TEST_F(XmlHelperTest, EveryValueReadsBackExactly) {
    // Each value is written four ways: as a new node's value, through AddValue, through
    // ChangeValue over an old value holding ]]>, and as an attribute.
    QStringList values = {"Tom]]>Jerry",
                          "x]]]]>>tail",
                          "]]>",
                          "]]>]]>",
                          "a]]",
                          ">b",
                          "<![CDATA[c",
                          "<![cdata[c]]>d",
                          "",
                          "a\r\nb\rc\nd",
                          "   ",
                          "\t",
                          "q\"'<&>",
                          QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80]]>")};
    // Every string of up to five characters from the markers' own alphabet.
    const QString alphabet = "]>[<!";
    // digits works as an odometer in base 5, its first digit turning fastest. i carries past each
    // digit that wraps to 0, and once all of them have wrapped the loop ends. This adds 5 + 25 +
    // 125 + 625 + 3125 = 3905 strings.
    for (int length = 1; length <= 5; ++length) {
        std::vector<int> digits(length, 0);
        for (bool more = true; more;) {
            QString value;
            for (int d : digits)
                value += alphabet[d];
            values << value;
            int i = 0;
            while (i < length && ++digits[i] == alphabet.size())
                digits[i++] = 0;
            more = i < length;
        }
    }
    const QString file = path("values.xml");
    {
        TXmlHelper xml(file, TXmlOpenMode::xhm_write_file);
        xml.CreateRoot("r");
        for (const QString& value : values) {
            xml.AddNodeWithValueToRoot("added", value);
            xml.AddValue(xml.AddEmptyNodeToRoot("value"), value);
            const XmlNode changed = xml.AddNodeWithValueToRoot("changed", "old]]>");
            xml.ChangeValue(changed, value);
            xml.AddAttribute(xml.AddEmptyNodeToRoot("attribute"), "a", value);
        }
        xml.Save();
    }
    const TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
    // Index i picks the i-th element of each name, which holds values[i] because each pass above
    // added one element of each name in the same order.
    for (int i = 0; i < values.size(); ++i) {
        for (const char* name : {"added", "value", "changed"})
            EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), name, i), values[i]) << name;
        EXPECT_EQ(TXmlHelper::getAttribute(xml.getChildOfRoot("attribute", i), "a", {}), values[i]);
    }
}

// Files written by hand or by other programs: text, character references and sections mixed.
TEST_F(XmlHelperTest, AValueJoinsAllItsTextAndSections) {
    const QString file = path("mixed.xml");
    writeFile(file, "<r><v>a<![CDATA[]]]]><![CDATA[>]]>&lt;b&#13;</v><w><x/>t</w></r>");
    const TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
    // The text a, then ]] and > from two CDATA sections, then the references &lt; and &#13; join
    // into a]]><b\r. In w, the empty x child is skipped and only the text t counts.
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "v"), "a]]><b\r");
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "w"), "t");
}

TEST_F(XmlHelperTest, ChildrenByNameAndIndex) {
    const QString file = path("children.xml");
    // The file starts with a UTF-8 byte order mark and mixes single quotes, blanks and line ends,
    // all of which must parse.
    writeFile(file, "\xEF\xBB\xBF<r>\n  <a i='0'/> <b/>\r\n <a i='1'/><c/>\t<a i='2'/>\n</r>");
    const TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
    const XmlNode root = xml.RootNode();
    EXPECT_EQ(TXmlHelper::ChildCount(root, "a"), 3);
    EXPECT_EQ(TXmlHelper::getAttribute(TXmlHelper::getChild(root, "a", 2), "i", ""), "2");
    // getChild returns a null node for an index past the last match, a name in another case, and a
    // negative index.
    EXPECT_FALSE(TXmlHelper::getChild(root, "a", 3));
    EXPECT_FALSE(TXmlHelper::getChild(root, "A", 0));
    EXPECT_FALSE(TXmlHelper::getChild(root, "a", -1));
    // Whitespace-only text between elements is dropped.
    EXPECT_EQ(root.first_child().name(), std::string("a"));
}

TEST_F(XmlHelperTest, Attributes) {
    TXmlHelper xml(path("unused.xml"), TXmlOpenMode::xhm_write_file);
    const XmlNode root = xml.CreateRoot("r");
    xml.AddAttribute(root, "empty", "");
    EXPECT_EQ(TXmlHelper::getAttribute(root, "empty", "default"), "");
    EXPECT_EQ(TXmlHelper::getAttribute(root, "absent", "default"), "default");
    // ChangeAttribute only changes an attribute that exists and does not add a missing one.
    xml.ChangeAttribute(root, "absent", "x");
    EXPECT_FALSE(root.attribute("absent"));
    xml.ChangeAttribute(root, "empty", "now set");
    EXPECT_EQ(TXmlHelper::getAttribute(root, "empty", ""), "now set");
}

TEST_F(XmlHelperTest, ChangeValueAndSaveInReadMode) {
    const QString file = path("rename.xml");
    writeFile(file, "<p><c><n><![CDATA[old]]></n><k>keep</k></c></p>");
    {
        TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
        const XmlNode name = TXmlHelper::getChild(xml.getChildOfRoot("c", 0), "n", 0);
        xml.ChangeValue(name, QString::fromUtf8("n\xC3\xA9w"));
        xml.SaveToFile(file);
    }
    // Saving writes the declaration and no added whitespace. The untouched k keeps its plain text
    // instead of being turned into CDATA.
    EXPECT_EQ(readFile(file), QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>)") +
                                  "<p><c><n><![CDATA[n\xC3\xA9w]]></n><k>keep</k></c></p>");
}

TEST_F(XmlHelperTest, ReadModeNeverWritesAndBadFilesRaise) {
    const QString file = path("a.xml");
    writeFile(file, "<a/>");
    { TXmlHelper xml(file, TXmlOpenMode::xhm_read_file); }
    // Destroying a read-mode helper leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(file), "<a/>");

    writeFile(path("bad.xml"), "<a><b></a>");
    // An unbalanced file and a missing file both raise an Error at construction.
    for (const QString& bad : {path("bad.xml"), path("missing.xml")})
        EXPECT_THROW(TXmlHelper(bad, TXmlOpenMode::xhm_read_file), Error);
}

TEST_F(XmlHelperTest, AFailedWriteRaises) {
    // Opening for writing into a folder that does not exist does not fail; the Error comes from
    // Save.
    TXmlHelper xml(path("no/such/folder/x.xml"), TXmlOpenMode::xhm_write_file);
    xml.CreateRoot("r");
    EXPECT_THROW(xml.Save(), Error);
}
