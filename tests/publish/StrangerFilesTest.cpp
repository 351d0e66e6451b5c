// Projects and settings files travel between people: whatever files they name, only pictures
// that decode whole and sounds of a kind the phone plays may go into a package.

#include "TestSupport.h"
#include "lang/LangStrings.h"
#include "model/ProjectSettings.h"
#include "publish/GameContent.h"
#include "settings/GameLook.h"
#include "util/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

namespace {

const QByteArray Secret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n";

} // namespace

class StrangerFiles : public quarmel::test::TempFolderTest {
protected:
    void SetUp() override {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path("good.png"));
        writeFile(path("id_rsa"), Secret);
        QDir().mkpath(path("projects"));
        fPair.caption = "Beach";
        fPair.image1 = path("good.png");
        fPair.image2 = path("good.png");
        fPairs.put(&fPair);
    }

    // The error of writing the content, and that no file of the content holds the secret.
    QString writeError() {
        QString message;
        try {
            WriteGameContent(fPairs, fLook, fPackage, false, path("work/"), {});
        } catch (const Error& error) {
            message = error.message();
        }
        for (QDirIterator files(path("work"), QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();)
            EXPECT_FALSE(readFile(files.next()).contains("PRIVATE KEY"))
                << files.filePath().toStdString();
        return message;
    }

    GameLook fLook;
    ProjectSettings fPackage;
    TDifferenceInfo fPair;
    TDifferenceInfoPool fPairs;
};

TEST_F(StrangerFiles, APairPictureThatIsNoPictureStopsThePublishNamingPairAndFile) {
    EXPECT_EQ(writeError(), QString());
    const QString notPicture = "it is not a PNG, JPEG or GIF picture";
    for (const QString& named :
         {path("id_rsa"), path("projects/../id_rsa"), QString("/etc/passwd")}) {
        fPair.image2 = named;
        EXPECT_EQ(writeError(), LangText(Text::PairNotPublishable, "Beach",
                                         LangText(Text::CannotOpenFile, named, notPicture)));
    }
    // A damaged picture gives the decoder's reason, whichever worker met it.
    fPair.image2 = path("cut.png");
    writeFile(fPair.image2, readFile(path("good.png")).left(60));
    EXPECT_EQ(writeError(),
              LangText(Text::PairNotPublishable, "Beach",
                       LangText(Text::CannotOpenFile, fPair.image2, "the data end early")));
}

TEST_F(StrangerFiles, AnInterfacePictureThatIsNoPictureStopsThePublishNamingIt) {
    fPackage.applicationIcon = path("id_rsa");
    EXPECT_EQ(writeError(), LangText(Text::InterfacePictureNotPublishable, "icon.png",
                                     LangText(Text::CannotOpenFile, path("id_rsa"),
                                              "it is not a PNG, JPEG or GIF picture")));
    fPackage.applicationIcon.clear();
    fLook.welcomeTitle = path("good.png");
    EXPECT_EQ(writeError(), QString());
}

TEST_F(StrangerFiles, OnlyOggMp3AndWavSoundsGoIntoThePackage) {
    const auto sound = [](QByteArray head) { return head + QByteArray(64, '\x55'); };
    const struct {
        const char* name;
        QByteArray bytes;
        bool sound;
    } cases[] = {
        {"a.ogg", sound("OggS"), true},
        {"a.wav", sound(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)), true},
        {"tagged.mp3", sound("ID3\x04"), true},
        {"frame.mp3", sound("\xff\xfb\x90\x64"), true},
        {"id_rsa", Secret, false},
        {"short.wav", "RIFF", false},
        {"bad-rate.mp3", sound("\xff\xfb\x9c\x64"), false},
        {"empty.ogg", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        fLook.alarmSound = path(c.name);
        EXPECT_EQ(writeError(),
                  c.sound ? QString() : LangText(Text::NotASound, path(c.name), "alarm.ogg"));
        EXPECT_EQ(QFileInfo::exists(path("work/assets/alarm.ogg")), c.sound);
        QDir(path("work")).removeRecursively();
    }
}
