#pragma once

#include "publish/Publish.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarmel {

// The web game: the game page with the game's content, laid out for any static web host. Its
// zip holds at its root the page's files, the sounds, images.xml, language.xml and the pair
// pictures, the interface pictures under res/drawable-mdpi/, the web manifest with its icons,
// and offline.json, which names every other file for the page to keep offline. Every address
// between them is relative, so the game plays from any folder of any host.

// Copies the files of the template in templateFolder that the web game is made of (the page
// and sounds of assets/, the interface pictures and the icon) into folder, in the template's
// own layout, where the game's content then replaces some of them. Raises Error when one is
// missing or cannot be copied.
void CopyWebTemplate(const QString& templateFolder, const QString& folder);

// Completes folder (the template's files and the game's content in the template's layout) with
// the web manifest, its icons made from res/drawable/icon.png and offline.json, and packs the
// web game into a new zip at archive. Raises Error when a file cannot be written or the icon is
// no picture.
void PackWebGame(const QString& folder, const QString& archive, const TPublishInfo& info);

// manifest.webmanifest of the application named appName.
QByteArray WebManifest(const QString& appName);

// offline.json: the version and the files to keep, as relative addresses (percent-encoded).
QByteArray OfflineList(const QString& version, const QStringList& files);

// A version no other publish of the game has: the package, its version code, the time of
// publishing and a random number.
QString WebGameVersion(const TPublishInfo& info);

} // namespace quarmel
