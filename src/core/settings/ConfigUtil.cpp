/*
 * Converts settings values to and from the text the settings XML stores, and moves a whole
 * property table through one file. ConfigValueText and ParseConfigValue choose the conversion by
 * the variant alternative a property currently holds, so each element is read back into the type
 * it was written from. TConfigUtil's load and save walk properties() in table order with these
 * two. The number helpers beneath parse and print decimals with a point as separator.
 */
#include "settings/ConfigUtil.h"

#include "model/XmlHelper.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>
#include <cmath>
#include <optional>

namespace quarmel {

namespace {

// Space and the control characters below it (codes 0 to 32) count as blank; no other Unicode space
// does.
bool isBlankOrControl(QChar c) {
    return c.unicode() <= 32;
}

} // namespace

QString ConfigValueText(const ConfigProperty::Value& value) {
    struct {
        QString operator()(std::int32_t v) const { return QString::number(v); }
        // Two decimals, truncated: 2.5 is stored as "2.50" and 0.125 as "0.12".
        QString operator()(double v) const { return FloatToText(v, 3, 2); }
        QString operator()(bool v) const {
            return v ? QStringLiteral("true") : QStringLiteral("false");
        }
        QString operator()(const QString& v) const { return v; }
    } format;
    return std::visit(format, value);
}

std::optional<ConfigProperty::Value> ParseConfigValue(const ConfigProperty::Value& current,
                                                      const QString& text) {
    struct {
        const QString& text;
        // The visitor runs on the alternative current holds: a property holding the int 7 gets 12
        // from "12", while "abc" gives nothing and the property keeps 7.
        std::optional<ConfigProperty::Value> operator()(std::int32_t) const {
            std::int32_t v = 0;
            if (ParseInt32(text, &v))
                return v;
            return std::nullopt;
        }
        std::optional<ConfigProperty::Value> operator()(double) const {
            // IsNumberText accepts the empty text, so it is refused here first; otherwise an empty
            // element would be taken as a number.
            if (text.isEmpty() || !IsNumberText(text))
                return std::nullopt;
            return TextToFloat(text);
        }
        std::optional<ConfigProperty::Value> operator()(bool) const {
            // Case is ignored, so "TRUE" and "False" convert; "1" or "yes" give nothing.
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            return std::nullopt;
        }
        std::optional<ConfigProperty::Value> operator()(const QString&) const { return text; }
    } parse{text};
    return std::visit(parse, current);
}

TConfigUtil::TConfigUtil(const QString& path)
    : FUserConfigFilePath(path + QStringLiteral(".xml")) {
    QDir().mkpath(QFileInfo(FUserConfigFilePath).absolutePath());
}

void TConfigUtil::LoadConfigs() {
    if (!QFileInfo::exists(FUserConfigFilePath))
        return;
    // Held in an optional so that only the construction, which reads and parses the file, sits in
    // the try; errors raised later in the loop are not caught here.
    std::optional<TXmlHelper> helper;
    try {
        helper.emplace(FUserConfigFilePath, TXmlOpenMode::xhm_read_file);
    } catch (const Error& error) {
        // A damaged settings file is set aside: the defaults stay and the next save replaces it.
        qWarning().noquote() << error.message();
        return;
    }
    for (const ConfigProperty& property : properties()) {
        const QString text = TXmlHelper::getValueOfChild(helper->RootNode(), property.name);
        // Text that does not convert leaves that property unchanged, so one bad element does not
        // reset the others.
        if (const auto value = ParseConfigValue(property.get(*this), text))
            property.set(*this, *value);
    }
}

void TConfigUtil::SaveConfigs() const {
    TXmlHelper helper(FUserConfigFilePath, TXmlOpenMode::xhm_write_file);
    helper.CreateRoot(QStringLiteral("Configs"));
    for (const ConfigProperty& property : properties())
        helper.AddNodeWithValueToRoot(property.name, ConfigValueText(property.get(*this)));
    // The file holds a key store password: only its owner may read it.
    helper.SaveToFile(FUserConfigFilePath, true);
}

QString GetDocumentsFolder() {
    return IncludePathDelimiter(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetUserDataFolder() {
    return GetDocumentsFolder() + QStringLiteral("kitzo/Quarmel/");
}

QString GetProjectsFolder() {
    return GetUserDataFolder() + QStringLiteral("Projects/");
}

bool IsNumberText(const QString& text) {
    qsizetype begin = 0;
    // Blanks at both ends are skipped first; then a minus may stand only at the start and a point
    // at most once, so " -3.5 " passes while "3-5" and "1.2.3" fail.
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    const QStringView trimmed = QStringView(text).mid(begin, end - begin);
    const qsizetype minus = trimmed.indexOf(u'-');
    if (minus > 0)
        return false;
    bool point = false;
    for (const QChar c : trimmed) {
        if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (!c.isDigit() && c != u'-') {
            return false;
        }
    }
    return true;
}

double TextToFloat(const QString& text) {
    if (!IsNumberText(text))
        return 0;
    const qsizetype point = text.indexOf(u'.');
    std::int32_t whole = 0;
    if (point < 0)
        return ParseInt32(text, &whole) ? whole : 0;
    if (!ParseInt32(text.left(point), &whole))
        whole = 0;
    // At most nine fraction digits are read, so the fraction always fits an int32.
    const QString fractionText = text.mid(point + 1, 9);
    std::int32_t fraction = 0;
    if (!ParseInt32(fractionText, &fraction))
        fraction = 0;
    const float scale = std::pow(10.0f, static_cast<float>(fractionText.size()));
    // The sign is applied once at the end because "-0.5" has a whole part of 0, which carries no
    // sign: 5 over scale 10 gives 0.5, negated to -0.5. "3.25" gives 25/100 + 3.
    double value = fraction / static_cast<double>(scale) + std::abs(static_cast<double>(whole));
    if (text.contains(u'-'))
        value = -value;
    return value;
}

QString FloatToText(double value, int minLength, int decimals) {
    // A value that 'g' still writes with an exponent, such as 1e-5 or 1e20, becomes "0.00" before
    // the decimals are applied.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e', Qt::CaseInsensitive))
        text = QStringLiteral("0.00");
    if (text.contains(u'.') && decimals < 1)
        text.truncate(text.indexOf(u'.'));
    if (!text.contains(u'.') && decimals > 0)
        text += u'.';
    // Zeros are appended and the text is cut after the wanted decimals, so the fraction is
    // truncated, not rounded: 7 becomes "7.00" and 2.999 becomes "2.99".
    if (text.contains(u'.') && decimals > 0) {
        text += QStringLiteral("0000000000");
        text.truncate(text.indexOf(u'.') + 1 + decimals);
    }
    while (text.size() < minLength)
        text.prepend(u'0');
    return text;
}

} // namespace quarmel
