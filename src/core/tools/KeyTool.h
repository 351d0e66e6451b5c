#pragma once

#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace quarmel {

// Creates key stores holding one signing key and checks their passwords by running
// "KeyTool.jar" in the tool folder. A run fails when the tool ends with a status other
// than 0 or prints "Exception".
class TKeyTool {
public:
    // Makes sure the user's key folder exists.
    TKeyTool();

    const QString& KeyPath() const { return FKeyPath; }
    void SetKeyPath(const QString& value) { FKeyPath = value; }
    const QString& KeyName() const { return FKeyName; }
    void SetKeyName(const QString& value) { FKeyName = value; }
    const QString& KeyPassword() const { return FKeyPassword; }
    void SetKeyPassword(const QString& value) { FKeyPassword = value; }
    // In years.
    std::int32_t Validity() const { return FValidity; }
    void SetValidity(std::int32_t value) { FValidity = value; }
    const QString& CreatorName() const { return FCreatorName; }
    void SetCreatorName(const QString& value) { FCreatorName = value; }
    const QString& OrganizationalUnit() const { return FOrganizationalUnit; }
    void SetOrganizationalUnit(const QString& value) { FOrganizationalUnit = value; }
    const QString& Organizational() const { return FOrganizational; }
    void SetOrganizational(const QString& value) { FOrganizational = value; }
    const QString& CityOrLocality() const { return FCityOrLocality; }
    void SetCityOrLocality(const QString& value) { FCityOrLocality = value; }
    const QString& StateOrProvince() const { return FStateOrProvince; }
    void SetStateOrProvince(const QString& value) { FStateOrProvince = value; }
    const QString& CountryCode() const { return FCountryCode; }
    void SetCountryCode(const QString& value) { FCountryCode = value; }

    // The alias of the one key of a key store the program made: the store's file name without
    // extension, with the letters A to Z lowered.
    static QString KeyNameOf(const QString& keyPath);

    // Called while the tool runs: a window keeps itself painted with it.
    void SetWaitHandler(std::function<void()> handler) { fWhileWaiting = std::move(handler); }

    // The user's key folder, ending in a separator.
    const QString& KeyRootPath() const { return fKeyRootPath; }

    // Creates the key store KeyPath with one RSA key under the alias KeyName, which is set
    // first: the store's file name without extension, A to Z lowered. Store and key are
    // protected by KeyPassword. Raises Error with the tool's output on failure.
    void CreateKey();
    // Appends the aliases of the key store to keys; runs nothing when keys is null.
    void GetKeyList(const QString& name, const QString& password, QStringList* keys) const;
    bool ValidateStorePassword(const QString& name, const QString& password) const;
    // True when password opens the store, key is an alias in it and keypass its password.
    bool ValidateKeyPassword(const QString& name, const QString& password, const QString& key,
                             const QString& keypass) const;

    // The argument texts of the tool's command lines, each beginning with a blank (two for
    // creation, as the key tool's creation command line has always been formed). They never
    // hold a password: the tool reads those on its standard input.
    QString CreateKeyArguments() const;
    static QString ListArguments(const QString& name);
    static QString KeyPasswordArguments(const QString& name, const QString& key);

private:
    struct Run {
        QString output;
        int exitCode = -1;
        bool failed() const { return HasToolFailed(exitCode, output); }
    };
    Run RunKeyTool(const QString& arguments, const ToolSecrets& secrets) const;

    QString fKeyRootPath;
    QString fToolPath;
    std::function<void()> fWhileWaiting;
    QString FKeyPath;
    QString FOrganizational;
    QString FOrganizationalUnit;
    QString FCityOrLocality;
    std::int32_t FValidity = 25;
    QString FStateOrProvince;
    QString FCreatorName;
    QString FKeyPassword;
    QString FCountryCode;
    QString FKeyName;
};

} // namespace quarmel
