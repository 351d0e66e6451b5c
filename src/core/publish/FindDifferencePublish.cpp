#include "publish/FindDifferencePublish.h"

#include "lang/LangStrings.h"
#include "model/XmlHelper.h"
#include "publish/GameAssets.h"
#include "settings/User.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>

namespace quarmel {

namespace {

// Told by the file's first bytes: an Ogg page, a WAV header, an MP3 tag or the header of an
// MPEG audio frame (a valid layer, bit rate and sample rate).
bool isSoundData(QByteArrayView data) {
    if (data.startsWith("OggS") || data.startsWith("ID3"))
        return true;
    if (data.size() >= 12 && data.startsWith("RIFF") && data.sliced(8, 4) == "WAVE")
        return true;
    if (data.size() < 3)
        return false;
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(data[i]); };
    return byte(0) == 0xff && (byte(1) & 0xe0) == 0xe0 && (byte(1) & 0x06) != 0 &&
           (byte(2) >> 4) != 0x0f && ((byte(2) >> 2) & 0x03) != 0x03;
}

QString pairPictureName(int pair, int side, bool compact) {
    return QStringLiteral("pairs%1_image%2.%3")
        .arg(pair)
        .arg(side)
        .arg(compact ? QStringLiteral("jpg") : QStringLiteral("png"));
}

} // namespace

void TFindDifferencePublish::InitAppSource(std::int32_t) {
    FappResource = std::make_unique<TReraZerorazodoDuRazResource>();
}

void TFindDifferencePublish::copyResources(const QString& appTempPath, const QString& publishId) {
    TPublish::copyResources(appTempPath, publishId);
    const QString assets = appTempPath + QStringLiteral("assets/");
    copyGameAssets(appTempPath);
    std::vector<TDifferenceInfo> clones;
    std::vector<PictureCopy> pictures;
    const bool compact = publishInfo().compactPictures;
    int n = 0;
    for (const TDifferenceInfo* pair : userData().list()) {
        ++n;
        TDifferenceInfo& clone = clones.emplace_back(pair->clone());
        clone.image1 = pairPictureName(n, 1, compact);
        clone.image2 = pairPictureName(n, 2, compact);
        pictures.push_back({pair->image1, assets + clone.image1, pair->caption});
        pictures.push_back({pair->image2, assets + clone.image2, pair->caption});
    }
    CopyPictures(pictures);
    TDifferenceInfoPool written;
    for (const TDifferenceInfo& clone : clones)
        written.put(&clone);
    saveImageConfig(written, assets + QStringLiteral("images.xml"));
    saveLangageConfig(assets + QStringLiteral("language.xml"));
}

void TFindDifferencePublish::copyGameAssets(const QString& appTempPath) {
    const TUser& user = UserSettings();
    for (const GameAsset& asset : GameAssets()) {
        const QString& source = user.*asset.setting;
        if (source.isEmpty())
            continue;
        const QString dest = appTempPath + QLatin1String(asset.path);
        if (IsSound(asset))
            CopyMusicFile(source, dest);
        else
            CopyPicture(source, dest);
    }
}

void TFindDifferencePublish::CopyMusicFile(const QString& source, const QString& dest) {
    errno = 0;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(source);
    } catch (const Error&) {
        throw Error(LangText(Text::SoundNotCopied, source, errno));
    }
    if (!isSoundData(bytes))
        throw Error(LangText(Text::NotASound, source, QFileInfo(dest).fileName()));
    try {
        WriteFileSafely(dest, bytes);
    } catch (const Error&) {
        throw Error(LangText(Text::SoundNotCopied, source, errno));
    }
}

void TFindDifferencePublish::saveImageConfig(const TDifferenceInfoPool& infoPool,
                                             const QString& configFile) {
    const TUser& user = UserSettings();
    TXmlHelper xml(configFile, TXmlOpenMode::xhm_write_file);
    xml.CreateRoot(QStringLiteral("images"));
    const XmlNode config = xml.AddEmptyNodeToRoot(QStringLiteral("config"));
    const auto value = [&](const char* name, const QString& text) {
        xml.AddNodeWithValue(config, QString::fromLatin1(name), text);
    };
    value("publishId", user.admobPublishId);
    value("adUrl", user.addStaticAd ? user.adUrl : QString());
    value("totalTime", QString::number(user.totalTime));
    value("reduceTime", QString::number(user.reduceTime));
    value("imageNumber", QString::number(user.imageNumber));
    value("imageAddNumber", QString::number(user.addedNumer));
    value("imageHelpNumber", QString::number(user.helpNumber));
    const XmlNode resource = xml.AddEmptyNodeToRoot(QStringLiteral("resource"));
    for (const TDifferenceInfo* pair : infoPool.list()) {
        const XmlNode node = xml.AddEmptyNode(resource, QStringLiteral("pairs"));
        xml.AddAttribute(node, QStringLiteral("caption"), pair->caption);
        xml.AddAttribute(node, QStringLiteral("member1"), pair->image1);
        xml.AddAttribute(node, QStringLiteral("member2"), pair->image2);
        const XmlNode differences = xml.AddEmptyNode(node, QStringLiteral("differences"));
        for (const Rect& rect : pair->differences()) {
            const XmlNode difference = xml.AddEmptyNode(differences, QStringLiteral("difference"));
            const auto size = [](std::int32_t a, std::int32_t b) {
                return QString::number(std::abs(std::int64_t{b} - a));
            };
            xml.AddAttribute(difference, QStringLiteral("left"), std::min(rect.Left, rect.Right));
            xml.AddAttribute(difference, QStringLiteral("top"), std::min(rect.Top, rect.Bottom));
            xml.AddAttribute(difference, QStringLiteral("width"), size(rect.Left, rect.Right));
            xml.AddAttribute(difference, QStringLiteral("height"), size(rect.Top, rect.Bottom));
        }
    }
    xml.Save();
}

void TFindDifferencePublish::saveLangageConfig(const QString& configFile) {
    const TUser& user = UserSettings();
    TXmlHelper xml(configFile, TXmlOpenMode::xhm_write_file);
    xml.CreateRoot(QStringLiteral("international"));
    xml.AddNodeWithValueToRoot(QStringLiteral("usedTime"), user.lng_UsedTime);
    xml.AddNodeWithValueToRoot(QStringLiteral("exit"), user.lng_Exit);
    xml.AddNodeWithValueToRoot(QStringLiteral("wantExit"), user.lng_WantExit);
    xml.AddNodeWithValueToRoot(QStringLiteral("ok"), user.lng_OK);
    xml.AddNodeWithValueToRoot(QStringLiteral("cancel"), user.lng_Cancel);
    xml.AddNodeWithValueToRoot(QStringLiteral("success"), user.lng_Success);
    xml.AddNodeWithValueToRoot(QStringLiteral("failed"), user.lng_Failed);
    xml.AddNodeWithValueToRoot(QStringLiteral("leavenum"), user.lng_LeaveNum);
    xml.Save();
}

} // namespace quarmel
