#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>

namespace quarmel {

class TConfigUtil;

// One entry of a settings class's property table: its name is the element name in the file.
struct ConfigProperty {
    using Value = std::variant<std::int32_t, double, bool, QString>;
    const char* name;
    std::function<Value(const TConfigUtil&)> get;
    std::function<void(TConfigUtil&, const Value&)> set;
};

// Binds a property table entry to a data member of a derived settings class.
template <typename Derived, typename T>
ConfigProperty MakeConfigProperty(const char* name, T Derived::*member) {
    return {name,
            [member](const TConfigUtil& object) -> ConfigProperty::Value {
                return static_cast<const Derived&>(object).*member;
            },
            [member](TConfigUtil& object, const ConfigProperty::Value& value) {
                static_cast<Derived&>(object).*member = std::get<T>(value);
            }};
}

// A value as the settings file stores it.
QString ConfigValueText(const ConfigProperty::Value& value);
// The value a stored text gives a property that holds current; nothing when the text does not
// convert and the property keeps its value.
std::optional<ConfigProperty::Value> ParseConfigValue(const ConfigProperty::Value& current,
                                                      const QString& text);

// Base of the settings classes: writes every entry of the derived class's property table to
// one XML file, in table order, and reads them back.
class TConfigUtil {
public:
    // path: full path without extension; ".xml" is appended. Creates the file's folder.
    explicit TConfigUtil(const QString& path);
    virtual ~TConfigUtil() = default;

    // Reads the file into the properties. A missing file changes nothing; a file that is not
    // well-formed keeps every value as it is (and is replaced by the next save).
    void LoadConfigs();
    // Writes all properties atomically, readable by the owner only. Raises Error on failure.
    void SaveConfigs() const;

    const QString& fileName() const { return FUserConfigFilePath; }

protected:
    virtual std::span<const ConfigProperty> properties() const = 0;

private:
    QString FUserConfigFilePath;
};

// The user's Documents folder + "kitzo/Quarmel/".
QString GetUserDataFolder();
// Where the user's projects go by default: GetUserDataFolder() + "Projects/".
QString GetProjectsFolder();
// The user's Documents folder, ending in a separator.
QString GetDocumentsFolder();

// True for a plain decimal number (the empty text included).
bool IsNumberText(const QString& text);
double TextToFloat(const QString& text);
// The number with a point as separator, its fraction truncated to decimals, padded with
// leading zeros to minLength.
QString FloatToText(double value, int minLength, int decimals);

} // namespace quarmel
