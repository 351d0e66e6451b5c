/*
 * Checks that a link label opens its address only on a left click, and that the Android SDK
 * dialog's download label links to the SDK host. TUrlCatcher takes over https opening through
 * QDesktopServices and records each address instead of launching a browser.
 */
#include "dialogs/LinkLabel.h"

#include "DialogDriver.h"
#include "dialogs/SetAndroidSdkDialog.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's opener for web addresses.
class TUrlCatcher : public QObject {
    Q_OBJECT

public:
    // The handler is named as a slot, so open must stay a slot and the class needs moc.
    TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Unregistering stops later tests from reaching a destroyed catcher.
    ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(LinkLabel, OpensItsAddressWhenClicked) {
    TUrlCatcher catcher;
    quarmel::TLinkLabel link(QStringLiteral("https://example.org/page"));
    link.show();
    EXPECT_EQ(link.text(), "https://example.org/page");
    QTest::mouseClick(&link, Qt::RightButton);
    EXPECT_TRUE(catcher.opened.isEmpty());
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://example.org/page")});
}

TEST(LinkLabel, SdkDialogLinksToTheSdkDownloadPage) {
    TUrlCatcher catcher;
    quarmel::TfrmSetAndroidSDK dialog;
    dialog.show();
    QTest::mouseClick(&Child<quarmel::TLinkLabel>(dialog, "lblDownloadSDK"), Qt::LeftButton);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front().host(), "developer.android.com");
}

} // namespace

#include "LinkLabelTest.moc"
