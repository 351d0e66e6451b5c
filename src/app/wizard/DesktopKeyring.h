#pragma once

#include "wizard/Keyring.h"

namespace quarmel {

// The desktop's keyring (the Secret Service, or what the desktop offers in its place). Each
// call waits for the keyring's answer; where none answers, nothing is kept anywhere else.
class TDesktopKeyring : public TKeyring {
public:
    Reading read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
};

} // namespace quarmel
