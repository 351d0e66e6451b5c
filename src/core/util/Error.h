#pragma once

#include <QString>
#include <stdexcept>

namespace quarmel {

// The error every layer raises: it carries the message the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , fMessage(message) {}

    const QString& message() const noexcept { return fMessage; }

private:
    QString fMessage;
};

} // namespace quarmel
