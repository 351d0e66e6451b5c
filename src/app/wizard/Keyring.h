#pragma once

#include <QString>

namespace quarmel {

// Where the program keeps the secrets it remembers for the user: the desktop's keyring, never a
// file of its own.
class TKeyring {
public:
    enum class Status { Found, Missing, Unavailable };
    struct Reading {
        Status status = Status::Unavailable;
        QString secret;
    };

    virtual ~TKeyring() = default;

    // The secret kept under key; Unavailable when no keyring answers.
    virtual Reading read(const QString& key) = 0;
    // Keeps secret under key; false when no keyring takes it.
    virtual bool write(const QString& key, const QString& secret) = 0;
};

// The program's keyring: the desktop's, unless another was put in its place.
TKeyring& Keyring();
// Puts keyring (not owned) in place of the desktop's; nullptr gives the desktop's back.
void UseKeyring(TKeyring* keyring);

} // namespace quarmel
