#pragma once

#include "ProgramRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

namespace quarmel::test {

// The built template folder in the program folder, ending in a separator.
QString TemplateFolder();

QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

// The tools' standard output is read alone, whatever they say on standard error.
inline const ProgramSetup OutputApart = [] {
    ProgramSetup setup;
    setup.separateErrors = true;
    return setup;
}();

// The template's code, deciphered.
QByteArray DecipheredClasses();

// Files below folder, as paths relative to it with "/" separators, sorted.
QStringList FilesBelow(const QString& folder);

} // namespace quarmel::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
