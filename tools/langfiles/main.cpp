// Writes the per-form language files of the program folder: each translatable form is built
// offscreen and the texts it shows (captions, hints, status tips, placeholders) of the form and
// of each named component are written in the form a translator edits, UTF-16 little-endian.
// Usage: quarmel_langfiles PROGRAM_FOLDER OUTPUT_FOLDER

#include "designer/InterfaceDialog.h"
#include "dialogs/SetAndroidSdkDialog.h"
#include "document/ProjectDocument.h"
#include "editor/MainWindow.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "util/AppUtils.h"
#include "wizard/PublishWizard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <memory>

namespace {

using namespace quarmel;

// Caption must stay first: repeatsCaption compares against the first entry, and each component's
// lines come out in this order.
const QStringList TextProperties = {QStringLiteral("Caption"), QStringLiteral("Hint"),
                                    QStringLiteral("statusTip"), QStringLiteral("placeholderText")};

// Fields whose text is the user's input, not a caption.
bool holdsInput(const QObject& component) {
    // Such components are skipped entirely, so not even their hints or tips are written.
    return qobject_cast<const QLineEdit*>(&component) ||
           qobject_cast<const QAbstractSpinBox*>(&component) ||
           qobject_cast<const QTextEdit*>(&component) ||
           qobject_cast<const QPlainTextEdit*>(&component);
}

// An action without a hint of its own shows its caption as hint: the line would only repeat it.
bool repeatsCaption(const QObject& component, const QString& property, const QString& text) {
    // Only a non-caption property of a QAction can count as a repeat; the caption line itself is
    // always kept.
    if (!qobject_cast<const QAction*>(&component) || property == TextProperties.first())
        return false;
    QString caption = PropertyText(component, TextProperties.first());
    // The ampersands are removed from the local copy before comparing, so a caption "&Open"
    // matches a hint "Open".
    return text == caption.remove(u'&');
}

// Each line is objectName.Property=text; empty texts are left out.
QStringList componentLines(const QObject& component) {
    QStringList lines;
    if (holdsInput(component))
        return lines;
    for (const QString& property : TextProperties) {
        const QString text = PropertyText(component, property);
        if (!text.isEmpty() && !repeatsCaption(component, property, text))
            lines.append(component.objectName() + u'.' + property + u'=' + text);
    }
    return lines;
}

QStringList formLines(const QObject& form, const QString& title) {
    // A header of two comment lines and a blank line comes before the form's own lines, then those
    // of each named child.
    QStringList lines = {QStringLiteral("; Quarmel: English texts of the %1.").arg(title),
                         QStringLiteral("; A translation changes the text after the first equals "
                                        "sign of a line; || starts a new line."),
                         QString()};
    lines += componentLines(form);
    // Names compare case-insensitively. The form's own name is seeded, so a child sharing it, or a
    // later child sharing an earlier one's name, is written only once, first found first.
    QSet<QString> seen = {form.objectName().toLower()};
    for (const QObject* child : form.findChildren<QObject*>()) {
        const QString name = child->objectName();
        // Unnamed children and Qt's internal qt_ children have no lines.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        lines += componentLines(*child);
    }
    return lines;
}

bool writeUtf16(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The BOM is written once at the start. Lines are joined with CRLF, and the last line gets one
    // too.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray bytes = encoder(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // This fails on a short write or a failed flush, as well as when the file cannot be opened.
    return file.write(bytes) == bytes.size() && file.flush();
}

template <typename Form, typename... Arguments>
bool writeForm(const QString& folder, const char* baseName, const QString& title,
               Arguments&... arguments) {
    // The arguments are passed as lvalues. The form is destroyed when writeForm returns, before
    // the next form is built.
    const auto form = std::make_unique<Form>(arguments...);
    const QString path = folder + QLatin1String(baseName) + QStringLiteral(".lng");
    if (writeUtf16(path, formLines(*form, title)))
        return true;
    QTextStream(stderr) << "Cannot write " << path << Qt::endl;
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        QTextStream(stderr) << "Usage: quarmel_langfiles PROGRAM_FOLDER OUTPUT_FOLDER" << Qt::endl;
        return 2;
    }
    // The forms make per-user folders when they are built: give them a home of their own.
    const QTemporaryDir home;
    // These are set before QApplication exists so the platform plugin and the per-user folders see
    // them; the offscreen platform needs no display. The temporary home is removed when main
    // returns.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    // The English strings are loaded before any form is constructed.
    LoadLanguageStrings(LangStrings(), LastLangEntry, QStringLiteral("Language/English.lng"),
                        QStringLiteral("Strings"));
    const QString folder = IncludePathDelimiter(QString::fromLocal8Bit(argv[2]));
    // project and noScreen are lvalues because writeForm takes its arguments by non-const
    // reference; both outlive the interface form built from them.
    ProjectDocument project; // the designer's
    TPreviewEngine* noScreen = nullptr;
    // && stops at the first failure, so the forms after it are not written and the exit code is 1.
    const bool written =
        writeForm<TfrmMain>(folder, "uMain", QStringLiteral("main window")) &&
        writeForm<TfrmInterface>(folder, "uFrmInterface", QStringLiteral("interface designer"),
                                 project, noScreen) &&
        writeForm<TfrmPublish>(folder, "uFrmPublish", QStringLiteral("publish wizard")) &&
        writeForm<TfrmSetAndroidSDK>(folder, "uFrmSetAndroidSDK",
                                     QStringLiteral("Android SDK path dialog"));
    return written ? 0 : 1;
}
