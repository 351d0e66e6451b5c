# Serves the game page and its files from the package file itself, under the address
# https://game.local/: /assets/... are the game's files and sounds, /res/... the pictures.
# The pictures are read straight from the package, so the page sees exactly the files that
# were put into res/drawable-mdpi/ and res/drawable/ when the game was made (or, in a game
# made from an App Bundle, into assets/res/). The assets of install-time asset packs, which
# Google Play installs as split packages beside the package, come through the asset manager.
.class public Lcom/kitzo/finddifference/GamePageClient;
.super Landroid/webkit/WebViewClient;
.source "GamePageClient.smali"

.field private final mPackage:Ljava/util/zip/ZipFile;

.field private final mAssets:Landroid/content/res/AssetManager;

.method public constructor <init>(Landroid/content/Context;)V
    .locals 2
    invoke-direct {p0}, Landroid/webkit/WebViewClient;-><init>()V
    invoke-virtual {p1}, Landroid/content/Context;->getAssets()Landroid/content/res/AssetManager;
    move-result-object v0
    iput-object v0, p0, Lcom/kitzo/finddifference/GamePageClient;->mAssets:Landroid/content/res/AssetManager;
    invoke-virtual {p1}, Landroid/content/Context;->getPackageCodePath()Ljava/lang/String;
    move-result-object v0
    new-instance v1, Ljava/util/zip/ZipFile;
    :try_start_open
    invoke-direct {v1, v0}, Ljava/util/zip/ZipFile;-><init>(Ljava/lang/String;)V
    :try_end_open
    .catch Ljava/io/IOException; {:try_start_open .. :try_end_open} :open_failed
    iput-object v1, p0, Lcom/kitzo/finddifference/GamePageClient;->mPackage:Ljava/util/zip/ZipFile;
    return-void
    :open_failed
    const/4 v0, 0x0
    iput-object v0, p0, Lcom/kitzo/finddifference/GamePageClient;->mPackage:Ljava/util/zip/ZipFile;
    return-void
.end method

# The package entry for an address path such as /res/drawable-mdpi/flag.png, or null.
.method private openEntry(Ljava/lang/String;)Ljava/io/InputStream;
    .locals 3
    iget-object v0, p0, Lcom/kitzo/finddifference/GamePageClient;->mPackage:Ljava/util/zip/ZipFile;
    if-eqz v0, :none
    if-eqz p1, :none
    const-string v1, "/assets/"
    invoke-virtual {p1, v1}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v1
    if-nez v1, :served
    const-string v1, "/res/"
    invoke-virtual {p1, v1}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v1
    if-eqz v1, :none
    :served
    const-string v1, ".."
    invoke-virtual {p1, v1}, Ljava/lang/String;->contains(Ljava/lang/CharSequence;)Z
    move-result v1
    if-nez v1, :none
    const/4 v1, 0x1
    invoke-virtual {p1, v1}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v1
    invoke-virtual {v0, v1}, Ljava/util/zip/ZipFile;->getEntry(Ljava/lang/String;)Ljava/util/zip/ZipEntry;
    move-result-object v1
    if-nez v1, :found
    # A game installed from an App Bundle carries the pictures of res/ under assets/res/.
    new-instance v1, Ljava/lang/StringBuilder;
    const-string v2, "assets"
    invoke-direct {v1, v2}, Ljava/lang/StringBuilder;-><init>(Ljava/lang/String;)V
    invoke-virtual {v1, p1}, Ljava/lang/StringBuilder;->append(Ljava/lang/String;)Ljava/lang/StringBuilder;
    invoke-virtual {v1}, Ljava/lang/StringBuilder;->toString()Ljava/lang/String;
    move-result-object v1
    invoke-virtual {v0, v1}, Ljava/util/zip/ZipFile;->getEntry(Ljava/lang/String;)Ljava/util/zip/ZipEntry;
    move-result-object v1
    if-eqz v1, :from_assets
    :found
    :try_start_read
    invoke-virtual {v0, v1}, Ljava/util/zip/ZipFile;->getInputStream(Ljava/util/zip/ZipEntry;)Ljava/io/InputStream;
    move-result-object v2
    :try_end_read
    .catch Ljava/io/IOException; {:try_start_read .. :try_end_read} :none
    return-object v2
    # An asset the package lacks may be in an asset pack.
    :from_assets
    const-string v1, "/assets/"
    invoke-virtual {p1, v1}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v1
    if-eqz v1, :none
    iget-object v1, p0, Lcom/kitzo/finddifference/GamePageClient;->mAssets:Landroid/content/res/AssetManager;
    const/16 v2, 0x8
    invoke-virtual {p1, v2}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v2
    :try_start_asset
    invoke-virtual {v1, v2}, Landroid/content/res/AssetManager;->open(Ljava/lang/String;)Ljava/io/InputStream;
    move-result-object v2
    :try_end_asset
    .catch Ljava/io/IOException; {:try_start_asset .. :try_end_asset} :none
    return-object v2
    :none
    const/4 v2, 0x0
    return-object v2
.end method

.method public shouldInterceptRequest(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .locals 4
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    invoke-virtual {v0}, Landroid/net/Uri;->getHost()Ljava/lang/String;
    move-result-object v1
    const-string v2, "game.local"
    invoke-virtual {v2, v1}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-eqz v1, :elsewhere

    invoke-virtual {v0}, Landroid/net/Uri;->getPath()Ljava/lang/String;
    move-result-object v1
    invoke-direct {p0, v1}, Lcom/kitzo/finddifference/GamePageClient;->openEntry(Ljava/lang/String;)Ljava/io/InputStream;
    move-result-object v1

    invoke-virtual {v0}, Landroid/net/Uri;->toString()Ljava/lang/String;
    move-result-object v0
    invoke-static {v0}, Landroid/webkit/MimeTypeMap;->getFileExtensionFromUrl(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v0
    invoke-static {}, Landroid/webkit/MimeTypeMap;->getSingleton()Landroid/webkit/MimeTypeMap;
    move-result-object v2
    invoke-virtual {v2, v0}, Landroid/webkit/MimeTypeMap;->getMimeTypeFromExtension(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v0
    if-nez v0, :typed
    const-string v0, "application/octet-stream"
    :typed
    new-instance v2, Landroid/webkit/WebResourceResponse;
    const/4 v3, 0x0
    invoke-direct {v2, v0, v3, v1}, Landroid/webkit/WebResourceResponse;-><init>(Ljava/lang/String;Ljava/lang/String;Ljava/io/InputStream;)V
    return-object v2

    :elsewhere
    const/4 v0, 0x0
    return-object v0
.end method
