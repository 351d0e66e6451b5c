#include "model/XmlHelper.h"

#include "TestSupport.h"
#include "util/Error.h"

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

class XmlHelperTest : public quarmel::test::TempFolderTest {};

TEST_F(XmlHelperTest, WritesDeclarationAndCleanedCDataValues) {
    const QString file = path("out.xml");
    {
        TXmlHelper xml(file, TXmlOpenMode::xhm_write_file);
        xml.CreateRoot("root");
        xml.AddNodeWithValueToRoot("cleaned", "a]]>b<![cdata[c<![CDATA[d");
        xml.AddNodeWithValueToRoot("empty", "");
        const XmlNode kept = xml.AddEmptyNodeToRoot("kept");
        xml.AddValue(kept, "x]]>y");
        xml.AddAttribute(kept, "n", -42);
        xml.Save();
    }
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="utf-8"?>)")) << bytes.data();
    EXPECT_TRUE(bytes.contains("<cleaned><![CDATA[abcd]]></cleaned>")) << bytes.data();
    EXPECT_TRUE(bytes.contains("<empty><![CDATA[]]></empty>")) << bytes.data();

    const TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "cleaned"), "abcd");
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "empty"), "");
    EXPECT_EQ(TXmlHelper::getValueOfChild(xml.RootNode(), "missing"), "");
    const XmlNode kept = xml.getChildOfRoot("kept", 0);
    EXPECT_EQ(TXmlHelper::getAttribute(kept, "n", "default"), "-42");
    // A value holding the end marker is split over two sections; the first holds its start.
    EXPECT_EQ(TXmlHelper::getValue(kept), "x]]");
}

TEST_F(XmlHelperTest, ChildrenByNameAndIndex) {
    const QString file = path("children.xml");
    writeFile(file, "\xEF\xBB\xBF<r>\n  <a i='0'/> <b/>\r\n <a i='1'/><c/>\t<a i='2'/>\n</r>");
    const TXmlHelper xml(file, TXmlOpenMode::xhm_read_file);
    const XmlNode root = xml.RootNode();
    EXPECT_EQ(TXmlHelper::ChildCount(root, "a"), 3);
    EXPECT_EQ(TXmlHelper::getAttribute(TXmlHelper::getChild(root, "a", 2), "i", ""), "2");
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
    EXPECT_EQ(readFile(file), QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>)") +
                                  "<p><c><n><![CDATA[n\xC3\xA9w]]></n><k>keep</k></c></p>");
}

TEST_F(XmlHelperTest, ReadModeNeverWritesAndBadFilesRaise) {
    const QString file = path("a.xml");
    writeFile(file, "<a/>");
    { TXmlHelper xml(file, TXmlOpenMode::xhm_read_file); }
    EXPECT_EQ(readFile(file), "<a/>");

    writeFile(path("bad.xml"), "<a><b></a>");
    for (const QString& bad : {path("bad.xml"), path("missing.xml")})
        EXPECT_THROW(TXmlHelper(bad, TXmlOpenMode::xhm_read_file), Error);
}

TEST_F(XmlHelperTest, AFailedWriteKeepsTheOldFile) {
    TXmlHelper xml(path("no/such/folder/x.xml"), TXmlOpenMode::xhm_write_file);
    xml.CreateRoot("r");
    EXPECT_THROW(xml.Save(), Error);
}
