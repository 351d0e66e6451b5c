#pragma once

#include "wizard/Keyring.h"

namespace quarmel {

class TUser;

// Key store passwords are remembered in the keyring, one for each store's path. The settings
// file's keyStorePassword element stays, empty, for programs that still read it.

// At start: a password the settings file holds moves into the keyring and the element is
// emptied. Where no keyring takes it, the file keeps it. True when the settings changed.
bool MoveStorePasswordToKeyring(TUser& user, TKeyring& keyring);

// The password remembered for the store at location: the keyring's, else one the settings file
// still holds for it (then with the keyring's status). Unavailable when no keyring answers.
TKeyring::Reading RememberedStorePassword(const TUser& user, TKeyring& keyring,
                                          const QString& location);

// Remembers the password of the store at location, just proved right, in the keyring and
// empties the settings file's element either way. False when no keyring took it.
bool RememberStorePassword(TUser& user, TKeyring& keyring, const QString& location,
                           const QString& password);

} // namespace quarmel
