# The game's only screen: a full-screen WebView that shows the game page from the package.
# The page talks to the phone through GameBridge; GamePageClient serves the page's files.
.class public Lcom/kitzo/finddifference/GameActivity;
.super Landroid/app/Activity;
.source "GameActivity.smali"

.field private mBridge:Lcom/kitzo/finddifference/GameBridge;
.field private mWebView:Landroid/webkit/WebView;

.method public constructor <init>()V
    .locals 0
    invoke-direct {p0}, Landroid/app/Activity;-><init>()V
    return-void
.end method

.method protected onCreate(Landroid/os/Bundle;)V
    .locals 4
    invoke-super {p0, p1}, Landroid/app/Activity;->onCreate(Landroid/os/Bundle;)V

    # FLAG_KEEP_SCREEN_ON | FLAG_FULLSCREEN
    invoke-virtual {p0}, Lcom/kitzo/finddifference/GameActivity;->getWindow()Landroid/view/Window;
    move-result-object v0
    const/16 v1, 0x480
    invoke-virtual {v0, v1}, Landroid/view/Window;->addFlags(I)V

    new-instance v0, Landroid/webkit/WebView;
    invoke-direct {v0, p0}, Landroid/webkit/WebView;-><init>(Landroid/content/Context;)V
    iput-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mWebView:Landroid/webkit/WebView;
    const/high16 v1, -0x1000000
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->setBackgroundColor(I)V

    invoke-virtual {v0}, Landroid/webkit/WebView;->getSettings()Landroid/webkit/WebSettings;
    move-result-object v1
    const/4 v2, 0x1
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setJavaScriptEnabled(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setDomStorageEnabled(Z)V
    const/4 v2, 0x0
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setMediaPlaybackRequiresUserGesture(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setSupportZoom(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setAllowFileAccess(Z)V

    new-instance v1, Lcom/kitzo/finddifference/GamePageClient;
    invoke-direct {v1, p0}, Lcom/kitzo/finddifference/GamePageClient;-><init>(Landroid/content/Context;)V
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->setWebViewClient(Landroid/webkit/WebViewClient;)V

    new-instance v1, Lcom/kitzo/finddifference/GameBridge;
    invoke-direct {v1, p0}, Lcom/kitzo/finddifference/GameBridge;-><init>(Landroid/app/Activity;)V
    iput-object v1, p0, Lcom/kitzo/finddifference/GameActivity;->mBridge:Lcom/kitzo/finddifference/GameBridge;
    const-string v2, "QuarmelHost"
    invoke-virtual {v0, v1, v2}, Landroid/webkit/WebView;->addJavascriptInterface(Ljava/lang/Object;Ljava/lang/String;)V

    invoke-virtual {p0, v0}, Lcom/kitzo/finddifference/GameActivity;->setContentView(Landroid/view/View;)V
    const-string v1, "https://game.local/assets/index.html"
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->loadUrl(Ljava/lang/String;)V
    invoke-direct {p0}, Lcom/kitzo/finddifference/GameActivity;->registerBackCallback()V
    return-void
.end method

# From Android 13 (API 33) the back gesture goes to a registered callback; older phones call
# onBackPressed.
.method private registerBackCallback()V
    .locals 3
    sget v0, Landroid/os/Build$VERSION;->SDK_INT:I
    const/16 v1, 0x21
    if-lt v0, v1, :old_phone
    invoke-virtual {p0}, Lcom/kitzo/finddifference/GameActivity;->getOnBackInvokedDispatcher()Landroid/window/OnBackInvokedDispatcher;
    move-result-object v0
    # PRIORITY_DEFAULT
    const/4 v1, 0x0
    new-instance v2, Lcom/kitzo/finddifference/GameBackCallback;
    invoke-direct {v2, p0}, Lcom/kitzo/finddifference/GameBackCallback;-><init>(Lcom/kitzo/finddifference/GameActivity;)V
    invoke-interface {v0, v1, v2}, Landroid/window/OnBackInvokedDispatcher;->registerOnBackInvokedCallback(ILandroid/window/OnBackInvokedCallback;)V
    :old_phone
    return-void
.end method

# Runs a line of script in the page, when there is one.
.method private callPage(Ljava/lang/String;)V
    .locals 2
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mWebView:Landroid/webkit/WebView;
    if-eqz v0, :no_page
    const/4 v1, 0x0
    invoke-virtual {v0, p1, v1}, Landroid/webkit/WebView;->evaluateJavascript(Ljava/lang/String;Landroid/webkit/ValueCallback;)V
    :no_page
    return-void
.end method

# The back key asks the page, which shows its exit question: never closes the game at once.
.method public askPageBack()V
    .locals 1
    const-string v0, "window.quarmelBack&&quarmelBack()"
    invoke-direct {p0, v0}, Lcom/kitzo/finddifference/GameActivity;->callPage(Ljava/lang/String;)V
    return-void
.end method

# Phones before Android 13.
.method public onBackPressed()V
    .locals 0
    invoke-virtual {p0}, Lcom/kitzo/finddifference/GameActivity;->askPageBack()V
    return-void
.end method

.method protected onPause()V
    .locals 1
    const-string v0, "window.quarmelPause&&quarmelPause()"
    invoke-direct {p0, v0}, Lcom/kitzo/finddifference/GameActivity;->callPage(Ljava/lang/String;)V
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mBridge:Lcom/kitzo/finddifference/GameBridge;
    if-eqz v0, :no_bridge
    invoke-virtual {v0}, Lcom/kitzo/finddifference/GameBridge;->pauseHost()V
    :no_bridge
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mWebView:Landroid/webkit/WebView;
    if-eqz v0, :no_page
    invoke-virtual {v0}, Landroid/webkit/WebView;->onPause()V
    :no_page
    invoke-super {p0}, Landroid/app/Activity;->onPause()V
    return-void
.end method

.method protected onResume()V
    .locals 1
    invoke-super {p0}, Landroid/app/Activity;->onResume()V
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mWebView:Landroid/webkit/WebView;
    if-eqz v0, :no_page
    invoke-virtual {v0}, Landroid/webkit/WebView;->onResume()V
    :no_page
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mBridge:Lcom/kitzo/finddifference/GameBridge;
    if-eqz v0, :no_bridge
    invoke-virtual {v0}, Lcom/kitzo/finddifference/GameBridge;->resumeHost()V
    :no_bridge
    const-string v0, "window.quarmelResume&&quarmelResume()"
    invoke-direct {p0, v0}, Lcom/kitzo/finddifference/GameActivity;->callPage(Ljava/lang/String;)V
    return-void
.end method

.method protected onDestroy()V
    .locals 1
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mBridge:Lcom/kitzo/finddifference/GameBridge;
    if-eqz v0, :no_bridge
    invoke-virtual {v0}, Lcom/kitzo/finddifference/GameBridge;->release()V
    :no_bridge
    iget-object v0, p0, Lcom/kitzo/finddifference/GameActivity;->mWebView:Landroid/webkit/WebView;
    if-eqz v0, :no_page
    invoke-virtual {v0}, Landroid/webkit/WebView;->destroy()V
    :no_page
    invoke-super {p0}, Landroid/app/Activity;->onDestroy()V
    return-void
.end method

# Hides the navigation bar too (immersive), again whenever the window gets the focus back.
.method public onWindowFocusChanged(Z)V
    .locals 2
    invoke-super {p0, p1}, Landroid/app/Activity;->onWindowFocusChanged(Z)V
    if-eqz p1, :no_focus
    invoke-virtual {p0}, Lcom/kitzo/finddifference/GameActivity;->getWindow()Landroid/view/Window;
    move-result-object v0
    invoke-virtual {v0}, Landroid/view/Window;->getDecorView()Landroid/view/View;
    move-result-object v0
    # LAYOUT_STABLE | LAYOUT_HIDE_NAVIGATION | LAYOUT_FULLSCREEN | HIDE_NAVIGATION | FULLSCREEN
    # | IMMERSIVE_STICKY
    const/16 v1, 0x1706
    invoke-virtual {v0, v1}, Landroid/view/View;->setSystemUiVisibility(I)V
    :no_focus
    return-void
.end method
