/*
 * Reads and writes TEditorPreferences in a user-scope INI file under organisation "Quarmel" and
 * application "editor". Load starts from the struct's defaults and overrides only what is stored.
 * save always writes all three keys.
 */
#include "editor/EditorPreferences.h"

#include <QSettings>

namespace quarmel {

namespace {

QSettings store() {
    // A fresh QSettings is made on each call, and changes are written when it is destroyed.
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quarmel"),
            QStringLiteral("editor")};
}

const char* const DarkenName = "darken";

} // namespace

TEditorPreferences TEditorPreferences::Load() {
    const QSettings settings = store();
    TEditorPreferences preferences;
    // Any other stored text, or none at all, keeps the default outline style.
    if (settings.value("markStyle").toString() == QLatin1String(DarkenName))
        preferences.markStyle = MarkStyle::Darken;
    // The defaults match the struct's own, so a missing file loads the same values as a new
    // struct.
    preferences.keepMarking = settings.value("keepMarking", false).toBool();
    preferences.linkedViews = settings.value("linkedViews", true).toBool();
    return preferences;
}

void TEditorPreferences::save() const {
    QSettings settings = store();
    settings.setValue("markStyle", markStyle == MarkStyle::Darken ? QLatin1String(DarkenName)
                                                                  : QLatin1String("outline"));
    settings.setValue("keepMarking", keepMarking);
    settings.setValue("linkedViews", linkedViews);
}

} // namespace quarmel
