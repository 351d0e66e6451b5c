#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QMediaPlayer;
class QUrl;

namespace quarmel {

// The page's host in the preview: what the phone's shell answers for the game page (leaving
// the game, opening a link, the looped music and the sound effects), and what the preview's
// own script reports of the page (that it is ready, the pair shown and its differences).
class THostBridge : public QObject {
    Q_OBJECT
public:
    // soundFile finds the file of a sound the page names, or gives an empty string.
    explicit THostBridge(std::function<QString(const QString&)> soundFile,
                         QObject* parent = nullptr);
    ~THostBridge() override;

    // The music playing, by the name the page gave; empty when none.
    QString music() const { return fMusic; }
    void setMuted(bool muted);

    // The calls of the page.
    Q_INVOKABLE void exit();
    Q_INVOKABLE void openUrl(const QString& url);
    Q_INVOKABLE void playMusic(const QString& name);
    Q_INVOKABLE void stopMusic();
    Q_INVOKABLE void playSound(const QString& name);
    // The play whose page's reports count; a page of an earlier play may still report while
    // the next one loads.
    void setPlay(int play) { fPlay = play; }
    // The preview's script, from the page of play: the page shows its first screen.
    Q_INVOKABLE void ready(int play);
    // The preview's script, from the page of play: the page shows pair (its place in images.xml,
    // from 0) with these differences ([left, top, width, height] each, in picture pixels).
    Q_INVOKABLE void pairShown(int play, int pair, const QVariantList& differences);

signals:
    void exitRequested();
    // A link the page opens; only web addresses get here.
    void linkRequested(const QUrl& url);
    void pageReady();
    void shown(int pair, const QList<QRect>& differences);

private:
    QMediaPlayer& player(std::unique_ptr<QMediaPlayer>& slot);
    void play(std::unique_ptr<QMediaPlayer>& slot, const QString& name);

    std::function<QString(const QString&)> fSoundFile;
    std::unique_ptr<QMediaPlayer> fMusicPlayer;
    std::unique_ptr<QMediaPlayer> fSoundPlayer;
    QString fMusic;
    bool fMuted = false;
    int fPlay = 0;
};

} // namespace quarmel
