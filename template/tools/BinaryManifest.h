#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quarmel {

// A compiled (binary) Android XML file as aapt writes it, read far enough to say which texts
// of its string pool the attributes hold and where their values lie in the file.
class BinaryManifest {
public:
    struct Attribute {
        QString element;
        QString name;
        std::int64_t rawString = -1; // pool index of the raw text; -1 when there is none
        std::uint8_t dataType = 0;   // Res_value type: 0x03 text, 0x10 decimal integer, ...
        std::uint32_t data = 0;
        qsizetype dataOffset = 0; // byte offset of the 32-bit value in the file
    };

    // Raises Error when the bytes are not a compiled XML file.
    explicit BinaryManifest(QByteArray bytes);

    const QStringList& strings() const { return fStrings; }
    const std::vector<Attribute>& attributes() const { return fAttributes; }

    // The attribute of the first element of that name; raises Error when there is none.
    const Attribute& attribute(const QString& element, const QString& name) const;

private:
    void readStringPool(qsizetype chunk);
    void readStartElement(qsizetype chunk);
    std::uint16_t u16(qsizetype offset) const;
    std::uint32_t u32(qsizetype offset) const;
    QString poolString(std::uint32_t index) const;

    QByteArray fBytes;
    QStringList fStrings;
    std::vector<Attribute> fAttributes;
};

} // namespace quarmel
