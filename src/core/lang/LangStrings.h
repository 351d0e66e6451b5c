#pragma once

#include "lang/Text.h"
#include "util/AppUtils.h"

#include <QString>
#include <QStringList>
#include <array>

namespace quarmel {

// The highest entry number of the program's texts.
inline constexpr int LastLangEntry = 511;
using LangTable = std::array<QString, LastLangEntry + 1>;

// The program's numbered texts, loaded once at start from "Language/English.lng".
LangTable& LangStrings();

// Reads keys "0" to lastIndex of section from an INI-form file into table. A relative
// fileName not found in the current folder is taken from the program folder. Section and key
// names match without regard to case; a value loses its surrounding blanks and one pair of
// enclosing quotes, is cut at 2,047 characters and has every "||" turned into a line break.
// Empty or missing values leave their entry alone. False only for an empty fileName.
bool LoadLanguageStrings(LangTable& table, int lastIndex, const QString& fileName,
                         const QString& section);

// Entry `entry` of the string table with its "%s" and "%d" placeholders filled in order.
template <typename... Args> QString LangText(Text entry, const Args&... values) {
    QStringList texts;
    (texts.append(FormatArgument(values)), ...);
    return FormatText(LangStrings().at(static_cast<int>(entry)), texts);
}

} // namespace quarmel
