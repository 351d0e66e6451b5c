#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace quarmel {

// The start of every Java tool command line: "java -jar " until FindJre has run.
QString& JavaCommandPrefix();

// Picks the Java runtime for the tools and sets JavaCommandPrefix: the program's own
// "jre/bin/java" when present, else the java of JAVA_HOME, else the java on the PATH.
// Returns the runtime's path ("java" for the one on the PATH).
QString FindJre();

// The folder holding the tools, ending in a separator.
QString ToolFolder();

// A Java tool command line: the prefix, the archive's bare name, then the arguments, which
// begin with their own blank.
QString JavaToolCommand(const QString& archive, const QString& arguments);

// The passwords a Java tool reads on its standard input instead of its command line, where
// every user of the machine could read them: a line "-option value" for each. Raises Error
// when a password holds a line break, which that form cannot carry.
using ToolSecrets = std::vector<std::pair<QString, QString>>;
QByteArray ToolSecretInput(const ToolSecrets& secrets);

} // namespace quarmel
