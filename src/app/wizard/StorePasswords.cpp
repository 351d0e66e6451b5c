/*
 * Keeps each key store's password in the keyring under a name built from the store's absolute
 * path, and uses the settings file's single keyStorePassword element only as a fallback until it
 * is moved or overwritten.
 */
#include "wizard/StorePasswords.h"

#include "settings/User.h"

#include <QFileInfo>

namespace quarmel {

namespace {

// Two spellings of one store's path, such as relative and absolute, give the same keyring name
// because the name is built from the absolute path.
QString keyOf(const QString& location) {
    return QStringLiteral("key store ") + QFileInfo(location).absoluteFilePath();
}

} // namespace

bool MoveStorePasswordToKeyring(TUser& user, TKeyring& keyring) {
    if (user.keyStorePassword.isEmpty() || user.keyStorePath.isEmpty() ||
        !keyring.write(keyOf(user.keyStorePath), user.keyStorePassword))
        return false;
    user.keyStorePassword.clear();
    return true;
}

TKeyring::Reading RememberedStorePassword(const TUser& user, TKeyring& keyring,
                                          const QString& location) {
    TKeyring::Reading reading = keyring.read(keyOf(location));
    // The settings' password is used only when the keyring found nothing and the settings' store
    // is the same file as location; the reading keeps the keyring's status.
    if (reading.status != TKeyring::Status::Found && !location.isEmpty() &&
        !user.keyStorePassword.isEmpty() && keyOf(user.keyStorePath) == keyOf(location))
        reading.secret = user.keyStorePassword;
    return reading;
}

bool RememberStorePassword(TUser& user, TKeyring& keyring, const QString& location,
                           const QString& password) {
    user.keyStorePassword.clear();
    return keyring.write(keyOf(location), password);
}

} // namespace quarmel
