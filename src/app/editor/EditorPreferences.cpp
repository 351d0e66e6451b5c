#include "editor/EditorPreferences.h"

#include <QSettings>

namespace quarmel {

namespace {

QSettings store() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quarmel"),
            QStringLiteral("editor")};
}

const char* const OutlineName = "outline";

} // namespace

TEditorPreferences TEditorPreferences::Load() {
    const QSettings settings = store();
    TEditorPreferences preferences;
    if (settings.value("markStyle").toString() == QLatin1String(OutlineName))
        preferences.markStyle = MarkStyle::Outline;
    preferences.keepMarking = settings.value("keepMarking", false).toBool();
    preferences.linkedViews = settings.value("linkedViews", true).toBool();
    return preferences;
}

void TEditorPreferences::save() const {
    QSettings settings = store();
    settings.setValue("markStyle", markStyle == MarkStyle::Outline ? QLatin1String(OutlineName)
                                                                   : QLatin1String("darken"));
    settings.setValue("keepMarking", keepMarking);
    settings.setValue("linkedViews", linkedViews);
}

} // namespace quarmel
