/*
 * Runs one fuzz input through one of the program's readers of outside files and lets that reader
 * refuse the input only in its usual way. Readers that need a path get the bytes written to a file
 * in a private temporary folder. Readers that take bytes get a copy of the input. Each function
 * catches only the refusal type its reader uses: Error, or std::runtime_error for the archive.
 * Bodies() pairs each function with its target name.
 */
#include "FuzzBodies.h"

#include "Aligner.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "publish/PictureFormats.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <stdexcept>

namespace quarmel::fuzz {

namespace {

// The parsers read files: each input is written to one file of a private folder.
const QTemporaryDir& inputFolder() {
    // Created on the first call and reused for every input until exit. The file names repeat, so
    // each input replaces the last one of the same name.
    static const QTemporaryDir folder;
    return folder;
}

QString writeInput(QByteArrayView input, const QString& name) {
    // Truncate matters here: a short input must not keep the tail of a longer earlier one. A
    // failed write throws std::runtime_error, which refusingWithError does not catch.
    const QString path = inputFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(input.data(), input.size()) != input.size())
        throw std::runtime_error("the fuzz input could not be written");
    return path;
}

// Catches Error only. Any other exception from step leaves this function.
template <typename Step> void refusingWithError(Step&& step) {
    try {
        step();
    } catch (const Error&) {
    }
}

QByteArray bytesOf(QByteArrayView input) {
    return input.toByteArray();
}

} // namespace

void Project(QByteArrayView input) {
    // The reader gets the path to the file, not the bytes.
    refusingWithError([&] { ReadProjectFile(writeInput(input, QStringLiteral("project.xml"))); });
}

void Settings(QByteArrayView input) {
    const QString file = writeInput(input, QStringLiteral("UserConfig.xml"));
    // chopped(4) drops ".xml", so TUser gets the path ending in "UserConfig".
    refusingWithError([&] { TUser(file.chopped(4)).LoadConfigs(); });
}

// The texts are also filled in, as the program fills them.
void Language(QByteArrayView input) {
    // Nothing here is caught, so any exception from reading or formatting leaves the function.
    LangTable table;
    LoadLanguageStrings(table, LastLangEntry, writeInput(input, QStringLiteral("texts.lng")),
                        QStringLiteral("Strings"));
    for (const QString& text : table)
        FormatText(text, {QStringLiteral("text"), QStringLiteral("42")});
}

void FormLanguage(QByteArrayView input) {
    QObject form;
    form.setObjectName(QStringLiteral("Form"));
    for (const char* name : {"lblName", "btnOk", "edtText"})
        (new QObject(&form))->setObjectName(QString::fromLatin1(name));
    // Per-form files lie in the program folder's Language/ folder.
    QDir(inputFolder().path()).mkpath(QStringLiteral("Language"));
    writeInput(input, QStringLiteral("Language/Form.lng"));
    // The program folder points at the temporary folder, with a trailing slash, only while
    // TranslateForm runs. It is then restored.
    const QString programFolder = ProgramFolder();
    SetProgramFolder(inputFolder().path() + u'/');
    TranslateForm(form, QStringLiteral("Form"));
    SetProgramFolder(programFolder);
}

void Png(QByteArrayView input) {
    // Probing and decoding are caught separately, so a refusal by the probe still lets the decoder
    // run on the same bytes.
    refusingWithError([&] { ProbePng(bytesOf(input)); });
    refusingWithError([&] { DecodePng(bytesOf(input)); });
}

void Jpeg(QByteArrayView input) {
    refusingWithError([&] { ProbeJpeg(bytesOf(input)); });
    refusingWithError([&] { DecodeJpeg(bytesOf(input)); });
}

void Gif(QByteArrayView input) {
    refusingWithError([&] { ProbeGif(bytesOf(input)); });
    refusingWithError([&] { DecodeGif(bytesOf(input)); });
}

// The aligner's reading, aligning and verifying of an archive.
void Archive(QByteArrayView input) {
    const Bytes archive(reinterpret_cast<const std::uint8_t*>(input.data()),
                        static_cast<std::size_t>(input.size()));
    try {
        // Alignment 4 throughout. The aligned copy is then verified against the input archive.
        CheckAlignment(archive, 4);
        const std::vector<std::uint8_t> aligned = AlignArchive(archive, 4);
        VerifyCopy(archive, aligned);
    } catch (const std::runtime_error&) {
    }
}

const std::vector<Body>& Bodies() {
    // Built once, on the first call.
    static const std::vector<Body> bodies = {
        {"project", Project},   {"settings", Settings},
        {"language", Language}, {"form_language", FormLanguage},
        {"png", Png},           {"jpeg", Jpeg},
        {"gif", Gif},           {"archive", Archive},
    };
    return bodies;
}

} // namespace quarmel::fuzz
