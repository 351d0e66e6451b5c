# The back gesture and the back key on Android 13 and later: the system no longer calls
# onBackPressed for a game that targets Android 16, so this callback asks the page instead.
.class public Lcom/kitzo/finddifference/GameBackCallback;
.super Ljava/lang/Object;
.implements Landroid/window/OnBackInvokedCallback;
.source "GameBackCallback.smali"

.field private final mActivity:Lcom/kitzo/finddifference/GameActivity;

.method public constructor <init>(Lcom/kitzo/finddifference/GameActivity;)V
    .locals 0
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/kitzo/finddifference/GameBackCallback;->mActivity:Lcom/kitzo/finddifference/GameActivity;
    return-void
.end method

.method public onBackInvoked()V
    .locals 1
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBackCallback;->mActivity:Lcom/kitzo/finddifference/GameActivity;
    invoke-virtual {v0}, Lcom/kitzo/finddifference/GameActivity;->askPageBack()V
    return-void
.end method
