# One request of the page, run later on the main thread.
.class final Lcom/kitzo/finddifference/GameBridge$Call;
.super Ljava/lang/Object;
.source "GameBridge.smali"

.implements Ljava/lang/Runnable;

.field private final mArgument:Ljava/lang/String;
.field private final mBridge:Lcom/kitzo/finddifference/GameBridge;
.field private final mOperation:I

.method constructor <init>(Lcom/kitzo/finddifference/GameBridge;ILjava/lang/String;)V
    .locals 0
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/kitzo/finddifference/GameBridge$Call;->mBridge:Lcom/kitzo/finddifference/GameBridge;
    iput p2, p0, Lcom/kitzo/finddifference/GameBridge$Call;->mOperation:I
    iput-object p3, p0, Lcom/kitzo/finddifference/GameBridge$Call;->mArgument:Ljava/lang/String;
    return-void
.end method

.method public run()V
    .locals 3
    iget-object v0, p0, Lcom/kitzo/finddifference/GameBridge$Call;->mBridge:Lcom/kitzo/finddifference/GameBridge;
    iget v1, p0, Lcom/kitzo/finddifference/GameBridge$Call;->mOperation:I
    iget-object v2, p0, Lcom/kitzo/finddifference/GameBridge$Call;->mArgument:Ljava/lang/String;
    invoke-virtual {v0, v1, v2}, Lcom/kitzo/finddifference/GameBridge;->perform(ILjava/lang/String;)V
    return-void
.end method
