/*
 * Publishes a game into a folder by copying the look's interface pictures and sounds, converting
 * each pair's pictures to numbered files under assets/, and then writing assets/images.xml and
 * assets/language.xml. writeContent is the shared path. WriteGameContent has it convert every pair
 * picture, while WriteGameContentFirstPair has it convert only the first pair's two and returns
 * the rest for WritePairPicture. Every pair picture's existence is checked before any conversion
 * starts. A failed or cancelled picture step raises before either XML file is written.
 */
#include "publish/GameContent.h"

#include "lang/LangStrings.h"
#include "model/ProjectSettings.h"
#include "model/XmlHelper.h"
#include "publish/CancelFlag.h"
#include "publish/GameAssets.h"
#include "publish/GameTexts.h"
#include "publish/PictureCache.h"
#include "publish/PictureCodec.h"
#include "settings/GameLook.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace quarmel {

namespace {

void makeFolderOf(const QString& file) {
    // mkpath creates every missing folder on the way to the file's parent, so assets at any depth
    // under folder can be written.
    QDir().mkpath(QFileInfo(file).absolutePath());
}

// Writes the picture source to dest, re-encoded as dest's extension asks (see
// quarmel::ConvertPicture). Raises Error when source does not exist, and one naming the game's
// file dest replaces, with the reason, when source is no whole picture or dest cannot be
// written.
void copyInterfacePicture(const QString& source, const QString& dest) {
    // The existence check comes first so that a missing source is reported as missing, not wrapped
    // below as a picture that cannot be published.
    if (!QFileInfo::exists(source))
        throw Error(LangText(Text::PictureMissing, source));
    try {
        ConvertPicture(source, dest);
    } catch (const Error& error) {
        // The wrapped message keeps the converter's reason and names only dest's file name,
        // without its folder.
        throw Error(LangText(Text::InterfacePictureNotPublishable, QFileInfo(dest).fileName(),
                             error.message()));
    }
}

// copyInterfacePicture for the pictures of the pairs at once, spread over the processor's
// cores, a picture in flight per core and one more, through cache when set; reports each one
// written. Raises the error of the first picture, in the given order, that fails, naming its
// pair; once cancel is set, the pictures left are skipped and Error entry 483 is raised.
void copyPairPictures(const std::vector<PairPicture>& copies, const TProgressProc& progress,
                      const TPictureCache* cache, const TCancelFlag* cancel) {
    if (copies.empty())
        return;
    // Each picture keeps its own failure; the first one in order is told.
    std::vector<QString> failures(copies.size());
    // Workers claim indices with next++, so each picture is converted by exactly one worker;
    // claims past the end only stop the loop.
    std::atomic<std::size_t> next = 0;
    std::mutex mutex;
    std::condition_variable written;
    // Guarded by mutex; it counts pictures done, whether written, failed or skipped after cancel.
    std::size_t finished = 0;
    const auto convert = [cache](const PairPicture& copy) {
        if (cache)
            cache->convert(copy.source, copy.dest);
        else
            ConvertPicture(copy.source, copy.dest);
    };
    const auto work = [&] {
        for (std::size_t i = next++; i < copies.size(); i = next++) {
            try {
                // Once stopped, the pictures left count as finished unwritten: the wait below
                // ends.
                if (!(cancel && cancel->cancelled()))
                    convert(copies[i]);
            } catch (const Error& error) {
                // Each index has its own slot, so workers never share one; the slots are read only
                // after every worker has joined.
                failures[i] = error.message();
            }
            const std::lock_guard lock(mutex);
            ++finished;
            // One notify is enough because only the calling thread waits on written.
            written.notify_one();
        }
    };
    // One worker more than cores: the cores keep encoding while a worker waits for its file
    // to be read or written.
    const auto threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency() + 1, 1, copies.size());
    {
        // jthread joins as the block ends, so failures is complete after the closing brace.
        std::vector<std::jthread> workers;
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back(work);
        std::unique_lock lock(mutex);
        for (std::size_t reported = 0; reported < copies.size();) {
            // Several pictures may finish during one wait, so reported can jump, for example from
            // 2 to 5, and progress then hears of 5 once.
            written.wait(lock, [&] { return finished > reported; });
            reported = finished;
            // The lock is released around the callback so that workers can count their finished
            // pictures while progress runs.
            lock.unlock();
            if (progress && !(cancel && cancel->cancelled()))
                progress({PublishStep::Pictures, reported, copies.size()});
            lock.lock();
        }
    }
    // Cancellation is checked before the failures, so a cancelled run raises the cancel error even
    // if some pictures had failed.
    CheckCancel(cancel);
    // The scan runs in the given order, so the first failing picture by position is reported, not
    // the first to fail in time.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (!failures[i].isEmpty())
            throw Error(LangText(Text::PairNotPublishable, copies[i].pair, failures[i]));
    }
}

// Told by the file's first bytes: an Ogg page, a WAV header, an MP3 tag or the header of an
// MPEG audio frame (a valid layer, bit rate and sample rate).
bool isSoundData(QByteArrayView data) {
    if (data.startsWith("OggS") || data.startsWith("ID3"))
        return true;
    // A WAV file is a RIFF container whose form type, in bytes 8 to 11, is WAVE.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.sliced(8, 4) == "WAVE")
        return true;
    if (data.size() < 3)
        return false;
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(data[i]); };
    // This is an MPEG audio frame header. It needs eleven sync bits set, layer bits other than the
    // reserved 00, a bit-rate index other than 1111, and a sample-rate index other than 11.
    return byte(0) == 0xff && (byte(1) & 0xe0) == 0xe0 && (byte(1) & 0x06) != 0 &&
           (byte(2) >> 4) != 0x0f && ((byte(2) >> 2) & 0x03) != 0x03;
}

void copySound(const QString& source, const QString& dest) {
    // errno is cleared so that the number placed in the message comes from this read or write, not
    // from an earlier call.
    errno = 0;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(source);
    } catch (const Error&) {
        throw Error(LangText(Text::SoundNotCopied, source, errno));
    }
    // The bytes are checked before anything is written, so data that are not a sound never replace
    // the game's file.
    if (!isSoundData(bytes))
        throw Error(LangText(Text::NotASound, source, QFileInfo(dest).fileName()));
    try {
        WriteFileSafely(dest, bytes);
    } catch (const Error&) {
        throw Error(LangText(Text::SoundNotCopied, source, errno));
    }
}

void copyGameAsset(const GameAsset& asset, const QString& source, const QString& folder) {
    // An empty source leaves that asset as it already is in folder.
    if (source.isEmpty())
        return;
    const QString dest = folder + QLatin1String(asset.path);
    makeFolderOf(dest);
    // Sounds are copied byte for byte once recognised; all other assets are re-encoded to the
    // format dest's extension names.
    if (IsSound(asset))
        copySound(source, dest);
    else
        copyInterfacePicture(source, dest);
}

void copyGameAssets(const GameLook& look, const QString& applicationIcon, const QString& folder) {
    // The icon goes first, then the assets in GameAssets order; the first asset that fails stops
    // the rest.
    copyGameAsset(ApplicationIconAsset(), applicationIcon, folder);
    for (const GameAsset& asset : GameAssets())
        copyGameAsset(asset, look.*asset.setting, folder);
}

QString pairPictureName(int pair, int side, bool compact) {
    // The extension chooses the encoding, so pair 3, side 2, compact gives pairs3_image2.jpg.
    return QStringLiteral("pairs%1_image%2.%3")
        .arg(pair)
        .arg(side)
        .arg(compact ? QStringLiteral("jpg") : QStringLiteral("png"));
}

void saveImageConfig(const TDifferenceInfoPool& infoPool, const GameLook& look,
                     const QString& publishId, const QString& configFile) {
    TXmlHelper xml(configFile, TXmlOpenMode::xhm_write_file);
    xml.CreateRoot(QStringLiteral("images"));
    const XmlNode config = xml.AddEmptyNodeToRoot(QStringLiteral("config"));
    const auto value = [&](const char* name, const QString& text) {
        xml.AddNodeWithValue(config, QString::fromLatin1(name), text);
    };
    value("publishId", publishId);
    // With the static ad turned off, adUrl is written empty rather than left out.
    value("adUrl", look.showStaticAd ? look.staticAdLink : QString());
    value("totalTime", QString::number(look.roundSeconds));
    value("reduceTime", QString::number(look.secondsLessPerRound));
    value("imageNumber", QString::number(look.firstRoundPairs));
    value("imageAddNumber", QString::number(look.pairsAddedPerRound));
    value("imageHelpNumber", QString::number(look.hintsPerRound));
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
                // Widening to 64 bits keeps the difference from overflowing; Left = -2147483648
                // and Right = 2147483647 give 4294967295.
                return QString::number(std::abs(std::int64_t{b} - a));
            };
            // min and abs accept a rectangle given in either order: Left 50 with Right 20 gives
            // left 20 and width 30.
            xml.AddAttribute(difference, QStringLiteral("left"), std::min(rect.Left, rect.Right));
            xml.AddAttribute(difference, QStringLiteral("top"), std::min(rect.Top, rect.Bottom));
            xml.AddAttribute(difference, QStringLiteral("width"), size(rect.Left, rect.Right));
            xml.AddAttribute(difference, QStringLiteral("height"), size(rect.Top, rect.Bottom));
        }
    }
    xml.Save();
}

void saveLanguageConfig(const GameLook& look, const QString& configFile) {
    TXmlHelper xml(configFile, TXmlOpenMode::xhm_write_file);
    xml.CreateRoot(QStringLiteral("international"));
    for (const GameText& text : GameTexts())
        xml.AddNodeWithValueToRoot(QString::fromLatin1(text.key), look.*text.setting);
    xml.Save();
}

// WriteGameContent writing the first picturesNow pair pictures; returns the others.
std::vector<PairPicture> writeContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                                      const ProjectSettings& package, bool compactPictures,
                                      const QString& folder, const TProgressProc& progress,
                                      const TPictureCache* pairPictures, const TCancelFlag* cancel,
                                      std::size_t picturesNow) {
    const QString assets = folder + QStringLiteral("assets/");
    QDir().mkpath(assets);
    copyGameAssets(look, package.applicationIcon, folder);
    // The caller's pairs stay untouched; clones carry the new file names into images.xml.
    std::vector<TDifferenceInfo> clones;
    std::vector<PairPicture> pictures;
    // Pairs are numbered from 1, in the pool's order.
    int n = 0;
    for (const TDifferenceInfo* pair : pairs.list()) {
        ++n;
        TDifferenceInfo& clone = clones.emplace_back(pair->clone());
        clone.image1 = pairPictureName(n, 1, compactPictures);
        clone.image2 = pairPictureName(n, 2, compactPictures);
        // The caption travels with each picture so that a conversion error can name its pair.
        pictures.push_back({pair->image1, assets + clone.image1, pair->caption});
        pictures.push_back({pair->image2, assets + clone.image2, pair->caption});
    }
    // A missing picture is told before any work starts, in order.
    for (const PairPicture& picture : pictures) {
        if (!QFileInfo::exists(picture.source))
            throw Error(LangText(Text::PictureMissing, picture.source));
    }
    std::vector<PairPicture> later;
    if (picturesNow < pictures.size()) {
        // With 5 pairs there are 10 pictures; picturesNow 2 keeps the first pair's two here and
        // returns the other 8.
        later.assign(pictures.begin() + static_cast<std::ptrdiff_t>(picturesNow), pictures.end());
        pictures.resize(picturesNow);
    }
    copyPairPictures(pictures, progress, pairPictures, cancel);
    // The cache is trimmed only when every pair picture has gone through it in this call.
    if (pairPictures && later.empty())
        pairPictures->trim();
    TDifferenceInfoPool written;
    // The pool holds pointers into clones, which is no longer grown, so they stay valid until
    // saveImageConfig returns.
    for (const TDifferenceInfo& clone : clones)
        written.put(&clone);
    saveImageConfig(written, look, package.admobPublishId, assets + QStringLiteral("images.xml"));
    saveLanguageConfig(look, assets + QStringLiteral("language.xml"));
    return later;
}

} // namespace

void WriteGameContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                      const ProjectSettings& package, bool compactPictures, const QString& folder,
                      const TProgressProc& progress, const TPictureCache* pairPictures,
                      const TCancelFlag* cancel) {
    // The maximum never falls below the picture count, so nothing is left for later.
    writeContent(pairs, look, package, compactPictures, folder, progress, pairPictures, cancel,
                 std::numeric_limits<std::size_t>::max());
}

std::vector<PairPicture> WriteGameContentFirstPair(const TDifferenceInfoPool& pairs,
                                                   const GameLook& look,
                                                   const ProjectSettings& package,
                                                   bool compactPictures, const QString& folder,
                                                   const TPictureCache* pairPictures) {
    // Two pictures are the two sides of the first pair; this runs with no progress and no cancel
    // flag.
    return writeContent(pairs, look, package, compactPictures, folder, {}, pairPictures, nullptr,
                        2);
}

void WritePairPicture(const PairPicture& picture, const TPictureCache* pairPictures) {
    // A single picture gets one worker, and its errors name its pair's caption just as in the full
    // run.
    copyPairPictures({picture}, {}, pairPictures, nullptr);
}

} // namespace quarmel
