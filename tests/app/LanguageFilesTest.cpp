/*
 * For each form in FormFiles, reads its language file from the build's program folder and finds
 * the component's Caption line. It checks that a freshly built form shows that text. It then
 * builds a temporary program folder whose copy of that file has the caption changed, builds the
 * form again and expects the changed text.
 */
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "designer/InterfaceDialog.h"
#include "dialogs/SetAndroidSdkDialog.h"
#include "document/ProjectDocument.h"
#include "editor/MainWindow.h"
#include "lang/FormTranslator.h"
#include "util/AppUtils.h"
#include "wizard/PublishWizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <memory>

// The per-form language files of the program folder, as a translator meets them: each holds
// the texts its form shows, and a changed caption in a copy shows on the form.

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

namespace {

// One case: the base name of the form's language file, the component whose caption is compared,
// and a factory that is called once per build.
struct FormFile {
    const char* baseName;
    const char* component;
    std::function<std::unique_ptr<QWidget>()> make;
};

template <typename Form> std::unique_ptr<QWidget> makeForm() {
    return std::make_unique<Form>();
}

// The designer of a project of its own.
std::unique_ptr<QWidget> makeDesigner() {
    auto* document = new ProjectDocument;
    auto designer = std::make_unique<TfrmInterface>(*document, nullptr);
    // The designer only takes a reference to the document, so making the document its child ties
    // the document's lifetime to the returned widget.
    document->setParent(designer.get());
    return designer;
}

const FormFile FormFiles[] = {
    {"uMain", "actLoadProject", makeForm<TfrmMain>},
    {"uFrmInterface", "lblRoundTime", makeDesigner},
    {"uFrmPublish", "rbUseExistsStore", makeForm<TfrmPublish>},
    {"uFrmSetAndroidSDK", "lblAsPath", makeForm<TfrmSetAndroidSDK>},
};

QString captionOf(QWidget& form, const QString& component) {
    // findChild searches the whole tree by object name; a missing component yields a readable
    // value rather than a null dereference.
    const QObject* target = form.findChild<QObject*>(component);
    return target ? PropertyText(*target, QStringLiteral("Caption")) : QStringLiteral("<missing>");
}

// A program folder in folder: the build's, its Language/ a copy whose file fileName is text.
void makeProgramFolder(const QString& folder, const QString& fileName, const QString& text) {
    const QDir program(ProgramFolder());
    // Every entry but Language is linked, and folder must end with "/" because paths are joined
    // with plain +.
    for (const QString& entry : program.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("Language")) {
            ASSERT_TRUE(QFile::link(program.filePath(entry), folder + entry));
        }
    }
    // Language is copied, not linked, so rewriting one file leaves the build's own files
    // untouched.
    ASSERT_TRUE(CopyFolderTree(ProgramFolder() + "Language", folder + "Language"));
    QFile::remove(folder + "Language/" + fileName);
    writeFile(folder + "Language/" + fileName,
              QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom)(text));
}

class LanguageFiles : public quarmel::test::TempFolderTest {};

} // namespace

TEST_F(LanguageFiles, AChangedCaptionShowsOnItsForm) {
    const QString real = ProgramFolder();
    for (const FormFile& form : FormFiles) {
        SCOPED_TRACE(form.baseName);
        const QString fileName = QString::fromLatin1(form.baseName) + ".lng";
        const QByteArray bytes = readFile(real + "Language/" + fileName);
        // The file must start with the UTF-16LE byte order mark, which is skipped before decoding.
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        const QString text = QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));

        // The file holds the caption the form is built with.
        const QString key = QString::fromLatin1(form.component) + ".Caption=";
        // The leading CRLF anchors the key at a line start. For example, if start is 100 and the
        // key is "lblAsPath.Caption=" (18 characters), the value begins at 120.
        const qsizetype start = text.indexOf("\r\n" + key);
        ASSERT_GE(start, 0) << "no line " << key.toStdString();
        const qsizetype valueStart = start + 2 + key.size();
        // The value runs to the next CRLF, or to the end of the text if there is none, since mid
        // treats a negative length as "the rest".
        const QString english = text.mid(valueStart, text.indexOf("\r\n", valueStart) - valueStart);
        EXPECT_EQ(captionOf(*form.make(), form.component), english);

        const QString translated = QStringLiteral("Übersetzt: ") + english;
        // Each form gets its own folder, so one case's files cannot leak into the next.
        const QString folder = path(form.baseName) + "/";
        ASSERT_TRUE(QDir().mkpath(folder));
        makeProgramFolder(folder, fileName,
                          QString(text).replace(valueStart, english.size(), translated));
        const quarmel::test::ProgramFolderScope programFolder(folder);
        const std::unique_ptr<QWidget> shown = form.make();
        shown->show();
        // The form is shown and pending events are processed before its caption is read.
        QApplication::processEvents();
        EXPECT_EQ(captionOf(*shown, form.component), translated);
        shown->hide();
    }
}
