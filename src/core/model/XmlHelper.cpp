/*
 * Wraps a pugixml document: the constructor parses a whole file or, in write mode, starts empty,
 * and the static getters walk elements by name and position. Values are written as CDATA and read
 * back by joining text and CDATA children, with line ends left untouched, so they round-trip as
 * written. Saving serialises into memory and hands the bytes to WriteFileSafely in one call.
 */
#include "model/XmlHelper.h"

#include "lang/LangStrings.h"
#include "util/Error.h"
#include "util/SafeFile.h"

namespace quarmel {

namespace {

// Qt's toStdString yields UTF-8, the encoding the document is saved in.
std::string utf8(const QString& text) {
    return text.toStdString();
}

QString text(const char* value) {
    return QString::fromUtf8(value);
}

// Collects the serialised document in memory; it reaches the disk in one checked write.
class BufferWriter : public pugi::xml_writer {
public:
    // pugixml may call this several times per save; chunks are appended in order.
    void write(const void* data, size_t size) override {
        fBytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray& bytes() { return fBytes; }

private:
    QByteArray fBytes;
};

// Values read back exactly as written: line ends inside them are kept as they are.
constexpr unsigned ParseOptions = pugi::parse_default & ~pugi::parse_eol;

} // namespace

TXmlHelper::TXmlHelper(const QString& filePath, TXmlOpenMode mode)
    : fFilePath(filePath)
    , fMode(mode) {
    if (mode == TXmlOpenMode::xhm_write_file)
        return;
    // Write mode never reaches this, so its file need not exist yet; a parse failure reports
    // pugixml's description and the byte offset of the error.
    const QByteArray bytes = ReadWholeFile(filePath);
    const pugi::xml_parse_result result =
        fXmlDoc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), ParseOptions);
    if (!result)
        throw Error(LangText(Text::NotReadableXml, filePath, text(result.description()),
                             static_cast<std::int64_t>(result.offset)));
    fXmlRoot = fXmlDoc.document_element();
}

void TXmlHelper::SaveToFile(const QString& filePath, bool ownerOnly) const {
    BufferWriter writer;
    // The declaration is put in first and pugixml's own is suppressed; format_raw adds no
    // indentation whitespace around values.
    writer.bytes() = R"(<?xml version="1.0" encoding="utf-8"?>)";
    fXmlDoc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    WriteFileSafely(filePath, writer.bytes(), ownerOnly);
}

XmlNode TXmlHelper::CreateRoot(const QString& rootKey) {
    fXmlDoc.remove_children();
    fXmlRoot = fXmlDoc.append_child(utf8(rootKey).c_str());
    return fXmlRoot;
}

XmlNode TXmlHelper::AddEmptyNode(XmlNode node, const QString& nodeKey) {
    return node.append_child(utf8(nodeKey).c_str());
}

XmlNode TXmlHelper::AddNodeWithValue(XmlNode node, const QString& nodeKey, const QString& value) {
    XmlNode child = AddEmptyNode(node, nodeKey);
    AddValue(child, value);
    return child;
}

void TXmlHelper::AddValue(XmlNode node, const QString& value) {
    node.append_child(pugi::node_cdata).set_value(utf8(value).c_str());
}

void TXmlHelper::ChangeValue(XmlNode node, const QString& value) {
    // Removes element children too, leaving only the new value.
    node.remove_children();
    AddValue(node, value);
}

void TXmlHelper::AddAttribute(XmlNode node, const QString& attrKey, const QString& value) {
    const std::string key = utf8(attrKey);
    // An existing attribute is overwritten rather than duplicated.
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    attribute.set_value(utf8(value).c_str());
}

void TXmlHelper::AddAttribute(XmlNode node, const QString& attrKey, std::int32_t value) {
    AddAttribute(node, attrKey, QString::number(value));
}

void TXmlHelper::ChangeAttribute(XmlNode node, const QString& attrKey, const QString& value) {
    pugi::xml_attribute attribute = node.attribute(utf8(attrKey).c_str());
    if (attribute)
        attribute.set_value(utf8(value).c_str());
}

QString TXmlHelper::getValue(XmlNode node) {
    std::string value;
    // Joins text and CDATA children in document order, so a plain-text value edited by hand reads
    // the same; child elements are skipped.
    for (const XmlNode child : node.children()) {
        if (child.type() == pugi::node_cdata || child.type() == pugi::node_pcdata)
            value += child.value();
    }
    return QString::fromStdString(value);
}

QString TXmlHelper::getAttribute(XmlNode node, const QString& attrNode,
                                 const QString& defaultValue) {
    const pugi::xml_attribute attribute = node.attribute(utf8(attrNode).c_str());
    return attribute ? text(attribute.value()) : defaultValue;
}

std::int32_t TXmlHelper::ChildCount(XmlNode node, const QString& nodeName) {
    const std::string name = utf8(nodeName);
    std::int32_t count = 0;
    for (XmlNode child = node.child(name.c_str()); child; child = child.next_sibling(name.c_str()))
        ++count;
    return count;
}

// Counts only direct children of that name from 0; a negative index or one past the last gives a
// null node, and every step from a null node stays null.
XmlNode TXmlHelper::getChild(XmlNode node, const QString& nodeName, std::int32_t index) {
    if (index < 0)
        return {};
    const std::string name = utf8(nodeName);
    XmlNode child = node.child(name.c_str());
    for (std::int32_t i = 0; child && i < index; ++i)
        child = child.next_sibling(name.c_str());
    return child;
}

QString TXmlHelper::getValueOfChild(XmlNode node, const QString& nodeName) {
    return getValueOfChild(node, nodeName, 0);
}

QString TXmlHelper::getValueOfChild(XmlNode node, const QString& nodeName, std::int32_t index) {
    const XmlNode child = getChild(node, nodeName, index);
    // A missing child and an empty one both give an empty string.
    return child ? getValue(child) : QString();
}

} // namespace quarmel
