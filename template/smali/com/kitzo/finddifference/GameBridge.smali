# What the game page may ask of the phone, as the script object QuarmelHost: leaving the game,
# opening the ad link in the browser, and playing the sounds of assets/. Every request is
# handed to the main thread, where the players live, so no two requests ever overlap.
.class public Lcom/kitzo/finddifference/GameBridge;
.super Ljava/lang/Object;
.source "GameBridge.smali"

.field private final mActivity:Landroid/app/Activity;
.field private mMusic:Landroid/media/MediaPlayer;
.field private mMusicName:Ljava/lang/String;
.field private mPaused:Z
.field private mSound:Landroid/media/MediaPlayer;

.method public constructor <init>(Landroid/app/Activity;)V
    .locals 0
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/kitzo/finddifference/GameBridge;->mActivity:Landroid/app/Activity;
    return-void
.end method

.method private post(ILjava/lang/String;)V
    .locals 2
    new-instance v0, Lcom/kitzo/finddifference/GameBridge$Call;
    invoke-direct {v0, p0, p1, p2}, Lcom/kitzo/finddifference/GameBridge$Call;-><init>(Lcom/kitzo/finddifference/GameBridge;ILjava/lang/String;)V
    iget-object v1, p0, Lcom/kitzo/finddifference/GameBridge;->mActivity:Landroid/app/Activity;
    invoke-virtual {v1, v0}, Landroid/app/Activity;->runOnUiThread(Ljava/lang/Runnable;)V
    return-void
.end method

.method public exit()V
    .locals 2
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    const/4 v0, 0x0
    const/4 v1, 0x0
    invoke-direct {p0, v0, v1}, Lcom/kitzo/finddifference/GameBridge;->post(ILjava/lang/String;)V
    return-void
.end method

.method public openUrl(Ljava/lang/String;)V
    .locals 1
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    const/4 v0, 0x1
    invoke-direct {p0, v0, p1}, Lcom/kitzo/finddifference/GameBridge;->post(ILjava/lang/String;)V
    return-void
.end method

.method public playMusic(Ljava/lang/String;)V
    .locals 1
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    const/4 v0, 0x2
    invoke-direct {p0, v0, p1}, Lcom/kitzo/finddifference/GameBridge;->post(ILjava/lang/String;)V
    return-void
.end method

.method public stopMusic()V
    .locals 2
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    const/4 v0, 0x3
    const/4 v1, 0x0
    invoke-direct {p0, v0, v1}, Lcom/kitzo/finddifference/GameBridge;->post(ILjava/lang/String;)V
    return-void
.end method

.method public playSound(Ljava/lang/String;)V
    .locals 1
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    const/4 v0, 0x4
    invoke-direct {p0, v0, p1}, Lcom/kitzo/finddifference/GameBridge;->post(ILjava/lang/String;)V
    return-void
.end method

# Carries out one request on the main thread. Requests: 0 exit, 1 open the link,
# 2 play music, 3 stop the music, 4 play a sound.
.method perform(ILjava/lang/String;)V
    .locals 1
    packed-switch p1, :operations
    return-void

    :exit
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mActivity:Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->finish()V
    return-void

    :open_url
    invoke-direct {p0, p2}, Lcom/kitzo/finddifference/GameBridge;->openLink(Ljava/lang/String;)V
    return-void

    :play_music
    invoke-direct {p0, p2}, Lcom/kitzo/finddifference/GameBridge;->startMusic(Ljava/lang/String;)V
    return-void

    :stop_music
    invoke-direct {p0}, Lcom/kitzo/finddifference/GameBridge;->endMusic()V
    return-void

    :play_sound
    invoke-direct {p0, p2}, Lcom/kitzo/finddifference/GameBridge;->startSound(Ljava/lang/String;)V
    return-void

    :operations
    .packed-switch 0x0
        :exit
        :open_url
        :play_music
        :stop_music
        :play_sound
    .end packed-switch
.end method

.method private openLink(Ljava/lang/String;)V
    .locals 3
    :try_start_open
    new-instance v0, Landroid/content/Intent;
    const-string v1, "android.intent.action.VIEW"
    invoke-static {p1}, Landroid/net/Uri;->parse(Ljava/lang/String;)Landroid/net/Uri;
    move-result-object v2
    invoke-direct {v0, v1, v2}, Landroid/content/Intent;-><init>(Ljava/lang/String;Landroid/net/Uri;)V
    const/high16 v1, 0x10000000
    invoke-virtual {v0, v1}, Landroid/content/Intent;->addFlags(I)Landroid/content/Intent;
    iget-object v1, p0, Lcom/kitzo/finddifference/GameBridge;->mActivity:Landroid/app/Activity;
    invoke-virtual {v1, v0}, Landroid/app/Activity;->startActivity(Landroid/content/Intent;)V
    :try_end_open
    .catch Ljava/lang/RuntimeException; {:try_start_open .. :try_end_open} :no_browser
    :no_browser
    return-void
.end method

# A prepared player for a sound of assets/, or null when it cannot be played.
.method private createPlayer(Ljava/lang/String;Z)Landroid/media/MediaPlayer;
    .locals 8
    # v0: the player once constructed (null before), v1: the sound's file descriptor,
    # v2 .. v7: the arguments of setDataSource (player, descriptor, offset, length).
    const/4 v0, 0x0
    :try_start_player
    iget-object v1, p0, Lcom/kitzo/finddifference/GameBridge;->mActivity:Landroid/app/Activity;
    invoke-virtual {v1}, Landroid/app/Activity;->getAssets()Landroid/content/res/AssetManager;
    move-result-object v1
    invoke-virtual {v1, p1}, Landroid/content/res/AssetManager;->openFd(Ljava/lang/String;)Landroid/content/res/AssetFileDescriptor;
    move-result-object v1
    new-instance v2, Landroid/media/MediaPlayer;
    invoke-direct {v2}, Landroid/media/MediaPlayer;-><init>()V
    move-object v0, v2
    invoke-virtual {v1}, Landroid/content/res/AssetFileDescriptor;->getFileDescriptor()Ljava/io/FileDescriptor;
    move-result-object v3
    invoke-virtual {v1}, Landroid/content/res/AssetFileDescriptor;->getStartOffset()J
    move-result-wide v4
    invoke-virtual {v1}, Landroid/content/res/AssetFileDescriptor;->getLength()J
    move-result-wide v6
    invoke-virtual/range {v2 .. v7}, Landroid/media/MediaPlayer;->setDataSource(Ljava/io/FileDescriptor;JJ)V
    invoke-virtual {v1}, Landroid/content/res/AssetFileDescriptor;->close()V
    invoke-virtual {v0, p2}, Landroid/media/MediaPlayer;->setLooping(Z)V
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->prepare()V
    :try_end_player
    .catch Ljava/lang/Exception; {:try_start_player .. :try_end_player} :failed
    return-object v0

    :failed
    if-eqz v0, :nothing
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->release()V
    :nothing
    const/4 v0, 0x0
    return-object v0
.end method

# Loops a sound of assets/ as the background music; the same music goes on undisturbed.
.method private startMusic(Ljava/lang/String;)V
    .locals 2
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusic:Landroid/media/MediaPlayer;
    if-eqz v0, :new_music
    iget-object v1, p0, Lcom/kitzo/finddifference/GameBridge;->mMusicName:Ljava/lang/String;
    invoke-virtual {p1, v1}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :play

    :new_music
    invoke-direct {p0}, Lcom/kitzo/finddifference/GameBridge;->endMusic()V
    const/4 v1, 0x1
    invoke-direct {p0, p1, v1}, Lcom/kitzo/finddifference/GameBridge;->createPlayer(Ljava/lang/String;Z)Landroid/media/MediaPlayer;
    move-result-object v0
    iput-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusic:Landroid/media/MediaPlayer;
    iput-object p1, p0, Lcom/kitzo/finddifference/GameBridge;->mMusicName:Ljava/lang/String;
    if-eqz v0, :done

    :play
    iget-boolean v1, p0, Lcom/kitzo/finddifference/GameBridge;->mPaused:Z
    if-nez v1, :done
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->isPlaying()Z
    move-result v1
    if-nez v1, :done
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->start()V
    :done
    return-void
.end method

.method private endMusic()V
    .locals 1
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusic:Landroid/media/MediaPlayer;
    if-eqz v0, :none
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->release()V
    const/4 v0, 0x0
    iput-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusic:Landroid/media/MediaPlayer;
    iput-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusicName:Ljava/lang/String;
    :none
    return-void
.end method

# Plays a sound of assets/ once, cutting off the sound before it.
.method private startSound(Ljava/lang/String;)V
    .locals 2
    invoke-direct {p0}, Lcom/kitzo/finddifference/GameBridge;->endSound()V
    const/4 v0, 0x0
    invoke-direct {p0, p1, v0}, Lcom/kitzo/finddifference/GameBridge;->createPlayer(Ljava/lang/String;Z)Landroid/media/MediaPlayer;
    move-result-object v0
    iput-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mSound:Landroid/media/MediaPlayer;
    if-eqz v0, :done
    iget-boolean v1, p0, Lcom/kitzo/finddifference/GameBridge;->mPaused:Z
    if-nez v1, :done
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->start()V
    :done
    return-void
.end method

.method private endSound()V
    .locals 1
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mSound:Landroid/media/MediaPlayer;
    if-eqz v0, :none
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->release()V
    const/4 v0, 0x0
    iput-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mSound:Landroid/media/MediaPlayer;
    :none
    return-void
.end method

# The game went to the background: the music waits.
.method public pauseHost()V
    .locals 2
    const/4 v0, 0x1
    iput-boolean v0, p0, Lcom/kitzo/finddifference/GameBridge;->mPaused:Z
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusic:Landroid/media/MediaPlayer;
    if-eqz v0, :done
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->isPlaying()Z
    move-result v1
    if-eqz v1, :done
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->pause()V
    :done
    return-void
.end method

.method public resumeHost()V
    .locals 1
    const/4 v0, 0x0
    iput-boolean v0, p0, Lcom/kitzo/finddifference/GameBridge;->mPaused:Z
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge;->mMusic:Landroid/media/MediaPlayer;
    if-eqz v0, :done
    invoke-virtual {v0}, Landroid/media/MediaPlayer;->start()V
    :done
    return-void
.end method

.method public release()V
    .locals 0
    invoke-direct {p0}, Lcom/kitzo/finddifference/GameBridge;->endMusic()V
    invoke-direct {p0}, Lcom/kitzo/finddifference/GameBridge;->endSound()V
    return-void
.end method
