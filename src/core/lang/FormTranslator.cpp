/*
 * Applies translated texts to Qt objects by name. TranslateForm splits each line of a form's
 * language file at an unescaped "=" into key and value, and splits the key at "." into component
 * and property. ApplyPropertyText first tries a setter registered for the object's class or a base
 * class, then a Qt property found by name or by a translator alias. PropertyText goes the other
 * way for text properties. The setters sit in one static map, so they must be registered before
 * the forms that need them are translated.
 */
#include "lang/FormTranslator.h"

#include "util/AppUtils.h"

#include <QFile>
#include <QMetaProperty>
#include <QObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <tuple>
#include <utility>

namespace quarmel {

namespace {

const QString LineBreakMark = QStringLiteral("||");

// Lookups lower-case the property name, so one registration matches any spelling; keys are ordered
// by class name, then property name.
struct LinesKey {
    QString className;
    QString propertyName; // lower case
    friend bool operator<(const LinesKey& a, const LinesKey& b) {
        return std::tie(a.className, a.propertyName) < std::tie(b.className, b.propertyName);
    }
};

std::map<LinesKey, LinesSetter>& linesSetters() {
    static std::map<LinesKey, LinesSetter> setters;
    return setters;
}

const LinesSetter* findLinesSetter(const QObject& target, const QString& propertyName) {
    // Walks from the object's own class up through its bases, so a setter registered for a base
    // class serves its subclasses, and the most derived registration wins.
    for (const QMetaObject* meta = target.metaObject(); meta; meta = meta->superClass()) {
        const auto found =
            linesSetters().find({QString::fromLatin1(meta->className()), propertyName.toLower()});
        if (found != linesSetters().end())
            return &found->second;
    }
    return nullptr;
}

int findProperty(const QObject& target, const QString& name) {
    const QMetaObject* meta = target.metaObject();
    // propertyCount() includes inherited properties, and names are compared without regard to
    // case; the lowest matching index wins.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The Qt property a translator's property name stands for: the names of the original forms
// (Caption, Hint, Lines) lead to their Qt counterparts.
int resolveProperty(const QObject& target, const QString& name) {
    // A real property with the given name wins over the aliases. For Caption the candidates are
    // tried in order, so a label, which has both text and windowTitle, gets text.
    if (const int direct = findProperty(target, name); direct >= 0)
        return direct;
    QStringList candidates;
    if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
        candidates = {QStringLiteral("text"), QStringLiteral("title"),
                      QStringLiteral("windowTitle")};
    } else if (name.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0) {
        candidates = {QStringLiteral("toolTip")};
    } else if (name.compare(QLatin1String("Lines"), Qt::CaseInsensitive) == 0) {
        candidates = {QStringLiteral("plainText")};
    }
    for (const QString& candidate : candidates) {
        if (const int index = findProperty(target, candidate); index >= 0)
            return index;
    }
    return -1;
}

QStringList splitLines(const QString& value) {
    // Quotes keep a "||" inside them from splitting: a||b gives two lines, "a||b" gives one.
    return SplitEscaped(value, LineBreakMark, u'\\', QStringLiteral("\""));
}

QString readUtf16File(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A UTF-16 little-endian byte-order mark is dropped, and the rest is decoded as UTF-16LE
    // whether or not the mark was there; a file that cannot be opened yields empty text.
    if (bytes.startsWith("\xFF\xFE"))
        bytes.remove(0, 2);
    return QStringDecoder(QStringConverter::Utf16LE)(bytes);
}

QObject* findComponent(QObject& form, const QString& name) {
    // findChildren searches all descendants, not only direct children.
    const QList<QObject*> children = form.findChildren<QObject*>();
    for (QObject* child : children) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

void translateLine(QObject& form, const QString& line) {
    // No quote characters are passed here, so only a backslash protects "="; a line without "=",
    // such as a blank one, gives one token and is skipped.
    const QStringList tokens = SplitEscaped(line, QStringLiteral("="), u'\\', QString());
    if (tokens.size() < 2)
        return;
    const QString key = tokens.first().trimmed();
    // Further unescaped "=" belong to the value: Edit1.Caption=a=b gives the value a=b.
    const QString value = tokens.mid(1).join(u'=');
    const QStringList parts = SplitEscaped(key, QStringLiteral("."), u'\\', QStringLiteral("\""));
    // A key with no dot, or with more than one, is taken as a property of the form itself.
    if (parts.size() != 2) {
        ApplyPropertyText(form, key, value);
        return;
    }
    const QString component = parts.at(0).trimmed();
    const QString property = parts.at(1).trimmed();
    // An empty component name, as in ".Caption", or the form's own name addresses the form; an
    // unknown component leaves the line unapplied.
    QObject* target =
        component.isEmpty() || component.compare(form.objectName(), Qt::CaseInsensitive) == 0
            ? &form
            : findComponent(form, component);
    if (target && !property.isEmpty())
        ApplyPropertyText(*target, property, value);
}

} // namespace

QStringList SplitEscaped(const QString& text, const QString& delimiter, QChar escape,
                         const QString& quotes) {
    QStringList tokens;
    QString token;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == escape) {
            // An escape at the very end, with nothing after it, is dropped.
            if (++i < text.size())
                token += text.at(i);
        } else if (quotes.contains(c)) {
            // All quote characters share one state: any of them opens or closes the quoted
            // stretch.
            quoted = !quoted;
        } else if (!quoted && QStringView(text).mid(i).startsWith(delimiter)) {
            tokens.append(token);
            token.clear();
            i += delimiter.size() - 1;
        } else {
            token += c;
        }
    }
    // The last token is added even when empty, so "a=" gives "a" and an empty string.
    tokens.append(token);
    return tokens;
}

void TranslateForm(QObject& form, const QString& baseName, const QString& fileName) {
    const QString path = ProgramFolder() + QStringLiteral("Language/") +
                         (fileName.isEmpty() ? baseName + QStringLiteral(".lng") : fileName);
    if (!QFile::exists(path))
        return;
    // CRLF is listed first, so it counts as one break rather than two.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : readUtf16File(path).split(lineBreaks))
        translateLine(form, line);
}

bool ApplyPropertyText(QObject& target, const QString& propertyName, const QString& value) {
    // A registered setter comes before any Qt property of the same name.
    if (const LinesSetter* setter = findLinesSetter(target, propertyName)) {
        (*setter)(target, splitLines(value));
        return true;
    }
    const int index = resolveProperty(target, propertyName);
    if (index < 0)
        return false;
    const QMetaProperty property = target.metaObject()->property(index);
    switch (property.metaType().id()) {
    case QMetaType::QString:
        return property.write(&target, QString(value).replace(LineBreakMark, QStringLiteral("\n")));
    case QMetaType::Int: {
        std::int32_t number = 0;
        // A value that fails to parse leaves the property unchanged and returns false.
        return ParseInt32(value, &number) && property.write(&target, number);
    }
    case QMetaType::QStringList:
        return property.write(&target, splitLines(value));
    default:
        return false;
    }
}

QString PropertyText(const QObject& target, const QString& propertyName) {
    const int index = resolveProperty(target, propertyName);
    if (index < 0)
        return {};
    const QMetaProperty property = target.metaObject()->property(index);
    if (property.metaType().id() != QMetaType::QString)
        return {};
    // Backslashes are doubled before "||" is inserted, and CRLF is replaced before a lone LF, so
    // "a\r\nb" becomes a||b without a leftover CR.
    return property.read(&target)
        .toString()
        .replace(u'\\', QStringLiteral("\\\\"))
        .replace(QStringLiteral("\r\n"), LineBreakMark)
        .replace(u'\n', LineBreakMark);
}

void RegisterLinesProperty(const char* className, const QString& propertyName, LinesSetter setter) {
    // A second registration for the same class and property replaces the first.
    linesSetters()[{QString::fromLatin1(className), propertyName.toLower()}] = std::move(setter);
}

} // namespace quarmel
