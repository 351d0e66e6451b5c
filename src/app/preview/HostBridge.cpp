/*
 * Answers the game page's calls made through the web channel and turns the preview script's
 * reports into signals. Music and sound effects each get their own player, made on first use. Play
 * stops that player, looks the name up through fSoundFile, and plays only when a file was found.
 * Reports whose play number differs from the one given to setPlay are dropped, so a page still
 * leaving cannot move the window on.
 */
#include "preview/HostBridge.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace quarmel {

THostBridge::THostBridge(std::function<QString(const QString&)> soundFile, QObject* parent)
    : QObject(parent)
    , fSoundFile(std::move(soundFile)) {}

THostBridge::~THostBridge() = default;

void THostBridge::setMuted(bool muted) {
    fMuted = muted;
    // Only players already made are reached here; a player made later takes fMuted in player.
    for (const auto* slot : {&fMusicPlayer, &fSoundPlayer}) {
        if (*slot)
            (*slot)->audioOutput()->setMuted(muted);
    }
}

void THostBridge::exit() {
    emit exitRequested();
}

// The page's link is the maker's ad address: only a web address opens, never a local file or
// a script.
void THostBridge::openUrl(const QString& url) {
    const QUrl link(url, QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (link.isValid() && !link.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        emit linkRequested(link);
}

void THostBridge::playMusic(const QString& name) {
    // Asking again for the music already chosen keeps it going rather than starting it over.
    if (name == fMusic)
        return;
    // The name is kept even when no file answers it, so asking for it again stays a no-op.
    fMusic = name;
    play(fMusicPlayer, name);
    fMusicPlayer->setLoops(QMediaPlayer::Infinite);
}

void THostBridge::stopMusic() {
    fMusic.clear();
    if (fMusicPlayer)
        fMusicPlayer->stop();
}

void THostBridge::playSound(const QString& name) {
    play(fSoundPlayer, name);
}

void THostBridge::ready(int play) {
    if (play == fPlay)
        emit pageReady();
}

void THostBridge::pairShown(int play, int pair, const QVariantList& differences) {
    if (play != fPlay)
        return;
    QList<QRect> rects;
    for (const QVariant& difference : differences) {
        const QVariantList d = difference.toList();
        // Entries that are not four numbers long are skipped; [10, 20, 30, 40] becomes a 30 by 40
        // rectangle at (10, 20).
        if (d.size() == 4)
            rects.append(QRect(d[0].toInt(), d[1].toInt(), d[2].toInt(), d[3].toInt()));
    }
    emit shown(pair, rects);
}

// Players are made on the first sound: a preview that stays silent opens no audio device.
QMediaPlayer& THostBridge::player(std::unique_ptr<QMediaPlayer>& slot) {
    if (!slot) {
        slot = std::make_unique<QMediaPlayer>();
        auto* output = new QAudioOutput(slot.get());
        output->setMuted(fMuted);
        slot->setAudioOutput(output);
    }
    return *slot;
}

void THostBridge::play(std::unique_ptr<QMediaPlayer>& slot, const QString& name) {
    QMediaPlayer& media = player(slot);
    media.stop();
    const QString file = fSoundFile(name);
    // An empty file name clears the source, so the player stopped above stays silent.
    media.setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
    if (!file.isEmpty())
        media.play();
}

} // namespace quarmel
