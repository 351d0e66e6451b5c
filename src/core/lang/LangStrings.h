#pragma once

#include "util/AppUtils.h"

#include <QString>
#include <QStringList>
#include <array>

namespace quarmel {

using LangTable = std::array<QString, 512>;
// The highest entry of the program's string table.
constexpr int LastLangEntry = 511;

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
template <typename... Args> QString LangText(int entry, const Args&... values) {
    QStringList texts;
    (texts.append(FormatArgument(values)), ...);
    return FormatText(LangStrings().at(entry), texts);
}

} // namespace quarmel
