#pragma once

#include <QString>
#include <cstdint>
#include <pugixml.hpp>

namespace quarmel {

enum class TXmlOpenMode : std::uint8_t { xhm_write_file = 0, xhm_read_file = 1 };

using XmlNode = pugi::xml_node;

// The one way every XML file of the program is read and written: declaration version "1.0"
// encoding "utf-8", values as CDATA sections, children addressed by name and index.
// Element handles stay valid while the helper lives.
class TXmlHelper {
public:
    // Write mode: an empty document. Read mode: loads filePath (UTF-8 with or without a
    // byte-order mark; whitespace-only text is dropped). Raises Error when the file cannot be
    // read or is not well-formed.
    TXmlHelper(const QString& filePath, TXmlOpenMode mode);
    TXmlHelper(const TXmlHelper&) = delete;
    TXmlHelper& operator=(const TXmlHelper&) = delete;

    // Writes the document to the path given at creation. Write mode callers finish with this:
    // a destructor cannot report a failed write.
    void Save() const { SaveToFile(fFilePath); }
    // Writes the whole document to filePath with WriteFileSafely: a failed write leaves the old
    // file as it was.
    // ownerOnly restricts the file to its owner. Raises Error on failure.
    void SaveToFile(const QString& filePath, bool ownerOnly = false) const;

    XmlNode CreateRoot(const QString& rootKey);
    XmlNode RootNode() const { return fXmlRoot; }

    XmlNode AddEmptyNode(XmlNode node, const QString& nodeKey);
    XmlNode AddEmptyNodeToRoot(const QString& nodeKey) { return AddEmptyNode(fXmlRoot, nodeKey); }
    // Adds nodeKey holding value as CDATA. A value holding "]]>" is split over two sections
    // there; getValue joins them again.
    XmlNode AddNodeWithValue(XmlNode node, const QString& nodeKey, const QString& value);
    XmlNode AddNodeWithValueToRoot(const QString& nodeKey, const QString& value) {
        return AddNodeWithValue(fXmlRoot, nodeKey, value);
    }
    void AddValue(XmlNode node, const QString& value);
    void ChangeValue(XmlNode node, const QString& value);
    void AddAttribute(XmlNode node, const QString& attrKey, const QString& value);
    void AddAttribute(XmlNode node, const QString& attrKey, std::int32_t value);
    void AddAttributeToRoot(const QString& attrKey, const QString& value) {
        AddAttribute(fXmlRoot, attrKey, value);
    }
    void ChangeAttribute(XmlNode node, const QString& attrKey, const QString& value);

    // All text and CDATA sections of node joined, exactly as written: every string reads back
    // as it was stored (one without a zero character).
    static QString getValue(XmlNode node);
    static QString getAttribute(XmlNode node, const QString& attrNode, const QString& defaultValue);
    static std::int32_t ChildCount(XmlNode node, const QString& nodeName);
    std::int32_t ChildCountOfRoot(const QString& nodeName) const {
        return ChildCount(fXmlRoot, nodeName);
    }
    static XmlNode getChild(XmlNode node, const QString& nodeName, std::int32_t index);
    XmlNode getChildOfRoot(const QString& nodeName, std::int32_t index) const {
        return getChild(fXmlRoot, nodeName, index);
    }
    static QString getValueOfChild(XmlNode node, const QString& nodeName);
    static QString getValueOfChild(XmlNode node, const QString& nodeName, std::int32_t index);

private:
    pugi::xml_document fXmlDoc;
    XmlNode fXmlRoot;
    QString fFilePath;
    TXmlOpenMode fMode;
};

} // namespace quarmel
