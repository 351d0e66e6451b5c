/*
 * Hands out the program's keyring: a desktop keyring made on first use, or the replacement set by
 * UseKeyring.
 */
#include "wizard/Keyring.h"

#include "wizard/DesktopKeyring.h"

namespace quarmel {

namespace {

TKeyring* replacement = nullptr;

} // namespace

TKeyring& Keyring() {
    static TDesktopKeyring desktop;
    return replacement ? *replacement : desktop;
}

void UseKeyring(TKeyring* keyring) {
    replacement = keyring;
}

} // namespace quarmel
