#pragma once

#include <QString>

namespace quarmel {

// The outside tools are judged by marks in their output, never by exit codes.

// Any Java tool failed: its output holds "Exception" anywhere, letter case as shown.
inline bool HasToolException(const QString& output) {
    return output.contains(QLatin1String("Exception"), Qt::CaseSensitive);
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
