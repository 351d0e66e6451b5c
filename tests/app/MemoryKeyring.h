#pragma once

#include "wizard/Keyring.h"

#include <map>

namespace quarmel::test {

// A keyring in memory standing in for the program's while it lives (the one before comes back
// after); with answers off it acts as a desktop where no keyring answers.
class TMemoryKeyring : public TKeyring {
public:
    explicit TMemoryKeyring(bool answering = true)
        : answers(answering)
        , fBefore(&Keyring()) {
        UseKeyring(this);
    }
    ~TMemoryKeyring() override { UseKeyring(fBefore); }
    TMemoryKeyring(const TMemoryKeyring&) = delete;
    TMemoryKeyring& operator=(const TMemoryKeyring&) = delete;

    Reading read(const QString& key) override {
        if (!answers)
            return {};
        const auto found = secrets.find(key);
        return found == secrets.end() ? Reading{Status::Missing, {}}
                                      : Reading{Status::Found, found->second};
    }
    bool write(const QString& key, const QString& secret) override {
        if (answers)
            secrets[key] = secret;
        return answers;
    }

    bool answers;
    std::map<QString, QString> secrets;

private:
    TKeyring* fBefore;
};

} // namespace quarmel::test
