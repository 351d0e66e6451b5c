/*
 * Lets files be dropped on the pair list and on the two picture views, turning each accepted drop
 * into a call on the Host functions. The constructor makes the list and both views accept drops
 * and sends every drag event on their viewports through one event filter. The filter accepts a
 * drag as a copy only when it carries local paths and, for a view, only when the host says a pair
 * can take a picture. On the drop itself it hands the paths to dropOnList or dropOnView inside
 * RunReporting, and their checks throw Error before any host call when the drop does not fit.
 */
#include "editor/PairDrops.h"

#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "lang/LangStrings.h"
#include "model/FolderPairs.h"
#include "util/Error.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace quarmel {

namespace {

// Drops on a scroll area arrive at its viewport, so filtering and the watched comparison both use
// the viewport; a widget that is no scroll area is its own viewport.
QWidget* viewportOf(QWidget& widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
    return area ? area->viewport() : &widget;
}

// The local files and folders a drag carries; empty when it carries anything else.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        // A single non-local URL refuses the whole drag rather than being skipped, so a web link
        // dragged together with a file yields nothing.
        if (!url.isLocalFile())
            return {};
        // Made absolute so the later folder and picture checks do not depend on the current
        // directory.
        paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
    }
    return paths;
}

// Refuses the drop when any of the files is no picture.
void requirePictures(const QStringList& paths) {
    // Gathers every offending name so one message lists them all; a folder fails the isFile test
    // and counts as no picture.
    QStringList strangers;
    for (const QString& path : paths)
        if (!QFileInfo(path).isFile() || !IsPictureFileName(path))
            strangers << QFileInfo(path).fileName();
    if (!strangers.isEmpty())
        throw Error(LangText(Text::DropNotPictures, strangers.join(u'\n')));
}

} // namespace

TPairDrops::TPairDrops(QWidget& list, QWidget& left, QWidget& right, Host host)
    : QObject(&list)
    , fList(list)
    , fLeft(left)
    , fRight(right)
    , fHost(std::move(host)) {
    // The flag is set on both the widget and its viewport, but the filter is installed only on the
    // viewport, where the drag events are delivered.
    for (QWidget* widget : {&fList, &fLeft, &fRight}) {
        widget->setAcceptDrops(true);
        viewportOf(*widget)->setAcceptDrops(true);
        viewportOf(*widget)->installEventFilter(this);
    }
}

bool TPairDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = droppedPaths(drop->mimeData());
    const bool onList = watched == viewportOf(fList);
    // Returning true after ignore keeps the widget's own drag handling out and marks the drop as
    // not allowed.
    if (paths.isEmpty() || (!onList && !fHost.canTakePicture())) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move events are only accepted here; the paths are acted on once, at the Drop.
    if (type != QEvent::Drop)
        return true;
    auto* parent = viewportOf(fList)->window();
    if (onList)
        RunReporting(parent, [&] { dropOnList(paths); });
    else
        RunReporting(parent, [&] { dropOnView(watched == viewportOf(fLeft), paths); });
    return true;
}

void TPairDrops::dropOnList(const QStringList& paths) {
    // Exactly one folder is paired by picture names; two folders reach the two-picture branch and
    // are refused by requirePictures.
    if (paths.size() == 1 && QFileInfo(paths[0]).isDir()) {
        const FolderPairing pairing = PairFolderPictures(paths[0]);
        if (pairing.pairs.empty())
            throw Error(LangText(Text::NoPairsInFolder, paths[0]));
        fHost.addPairs(pairing.pairs);
        QStringList names;
        for (const QString& path : pairing.unpaired)
            names << QFileInfo(path).fileName();
        // The pairs are already added when this notice appears; it only names the leftovers.
        if (!names.isEmpty())
            Prompter().message(fList.window(), QMessageBox::Information,
                               LangText(Text::UnpairedPictures, names.join(u'\n')),
                               QMessageBox::Ok);
        return;
    }
    // Any other count is refused, for example three pictures or one single picture.
    if (paths.size() != 2)
        throw Error(LangText(Text::DropOnPairList));
    requirePictures(paths);
    fHost.addPairs({PairTwoPictures(paths[0], paths[1])});
}

void TPairDrops::dropOnView(bool left, const QStringList& paths) {
    if (paths.size() != 1)
        throw Error(LangText(Text::DropOnPicture));
    requirePictures(paths);
    fHost.setPicture(left, paths[0]);
}

} // namespace quarmel
