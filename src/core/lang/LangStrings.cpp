/*
 * Loads the program's numbered texts from INI-form language files into a fixed table.
 * decodeIniFile picks the encoding, readSection gathers the values of one section, and
 * LoadLanguageStrings copies keys 0 to lastIndex over the matching entries. A partial translation
 * therefore leaves the other entries as they were. LangStrings() hands out the one shared table.
 */
#include "lang/LangStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace quarmel {

namespace {

constexpr qsizetype MaxValueLength = 2047;

// Text of an INI file: UTF-16 little-endian or UTF-8 after a byte-order mark, else UTF-8 when
// the bytes are valid UTF-8, else Latin-1.
QString decodeIniFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    // The UTF-8 decoder keeps its error state across the whole buffer, so a single invalid
    // sequence anywhere sends the whole file to Latin-1.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString unquote(const QString& value) {
    // Only a matching pair counts: "a' or a lone quote stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The values of one section, keys in lower case; the first line of a key counts.
QHash<QString, QString> readSection(const QString& text, const QString& section) {
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r"));
    QHash<QString, QString> values;
    bool inSection = false;
    for (const QString& rawLine : text.split(lineBreaks)) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line as its name. Each header switches
            // the state, so keys under any other section are ignored.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        // The value is cut after unquoting, so the cap applies to the text without its quotes.
        if (!values.contains(key))
            values.insert(key, unquote(line.mid(equals + 1).trimmed()).left(MaxValueLength));
    }
    return values;
}

} // namespace

LangTable& LangStrings() {
    static LangTable table;
    return table;
}

bool LoadLanguageStrings(LangTable& table, int lastIndex, const QString& fileName,
                         const QString& section) {
    if (fileName.isEmpty())
        return false;
    QFile file(QFileInfo::exists(fileName) ? fileName : ProgramFolder() + fileName);
    // A file that cannot be opened yields no values, so the table stays as it was.
    const QHash<QString, QString> values = file.open(QIODevice::ReadOnly)
                                               ? readSection(decodeIniFile(file.readAll()), section)
                                               : QHash<QString, QString>();
    // lastIndex is clamped to the table: 600 becomes 511 for the 512 entries, and a negative
    // lastIndex runs no iteration.
    const int last = std::min(lastIndex, static_cast<int>(table.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        QString value = values.value(QString::number(i));
        if (!value.isEmpty())
            table[i] = value.replace(QStringLiteral("||"), QStringLiteral("\n"));
    }
    return true;
}

} // namespace quarmel
