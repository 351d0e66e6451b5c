#pragma once

#include <QString>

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

} // namespace quarmel
