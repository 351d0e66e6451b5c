#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace quarmel {

// Splits text at delimiter. escape makes the next character literal; quote characters group
// text (and are dropped). n delimiters always give n + 1 tokens.
QStringList SplitEscaped(const QString& text, const QString& delimiter, QChar escape,
                         const QString& quotes);

// Sets the texts of a form and its children from the per-form file "Language/" + baseName +
// ".lng" (or fileName when given) beside the program. Lines are "component.property=value" or
// "property=value"; names match without regard to case; unknown names are skipped.
void TranslateForm(QObject& form, const QString& baseName, const QString& fileName = {});

// Sets one property of target from its text form. Text properties get "||" as line breaks,
// integer properties take decimal text (anything else is skipped), list properties take lines
// separated by "||". The translator's names Caption, Hint, Items and Lines reach the matching
// Qt properties. False when nothing was set.
bool ApplyPropertyText(QObject& target, const QString& propertyName, const QString& value);

// The value of a text property as a per-form file writes it (line breaks as "||", backslashes
// doubled), the property found by the same names as ApplyPropertyText. Empty when target has
// no such text property.
QString PropertyText(const QObject& target, const QString& propertyName);

// A list-of-lines property that has no Qt property of its own (the items of a combo box, say)
// is set through a setter registered for its class name and property name.
using LinesSetter = std::function<void(QObject&, const QStringList&)>;
void RegisterLinesProperty(const char* className, const QString& propertyName, LinesSetter setter);

} // namespace quarmel
