#pragma once

#include <QString>

namespace quarmel {

// The outside tools are judged by their exit status and by marks in their output.

// Any Java tool failed: its output holds "Exception" anywhere, letter case as shown, or the
// Java launcher could not run the tool at all (a runtime too old for it, a damaged archive),
// which it reports without that word.
inline bool HasToolException(const QString& output) {
    for (const char* mark : {"Exception", "UnsupportedClassVersionError", "NoClassDefFoundError",
                             "LinkageError", "Could not find or load main class",
                             "Unable to access jarfile", "Invalid or corrupt jarfile"}) {
        if (output.contains(QLatin1String(mark), Qt::CaseSensitive))
            return true;
    }
    return false;
}

// A Java tool failed: it ended with a status other than 0 or printed a failure mark.
inline bool HasToolFailed(int exitCode, const QString& output) {
    return exitCode != 0 || HasToolException(output);
}

// The signer failed: its output holds "jarsigner".
inline bool HasSignerFailure(const QString& output) {
    return HasToolException(output) ||
           output.contains(QLatin1String("jarsigner"), Qt::CaseSensitive);
}

// The aligner succeeded: its output holds "succesful" (spelled so).
inline bool HasAlignerSuccess(const QString& output) {
    return output.contains(QLatin1String("succesful"), Qt::CaseSensitive);
}

} // namespace quarmel
