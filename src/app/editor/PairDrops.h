#pragma once

#include "model/DifferenceInfo.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace quarmel {

// Files dropped on the editor. On the pair list, two pictures make a pair named after what
// their names share, and a folder makes a pair of each matching couple of pictures in it, in
// name order, naming the pictures left without a partner. On a view, one picture becomes that
// side's picture. Anything else is refused with a message saying what can be dropped, and
// nothing changes.
class TPairDrops : public QObject {
    Q_OBJECT
public:
    // What a drop does in the editor.
    struct Host {
        // Adds the pairs at the end of the list, one step of the edit history.
        std::function<void(const std::vector<TDifferenceInfo>&)> addPairs;
        // Whether a pair is selected, to take a picture.
        std::function<bool()> canTakePicture;
        // Makes the file the picture of the selected pair's left or right side.
        std::function<void(bool left, const QString& file)> setPicture;
    };

    // Takes the drops on list's viewport and on left's and right's.
    TPairDrops(QWidget& list, QWidget& left, QWidget& right, Host host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropOnList(const QStringList& paths);
    void dropOnView(bool left, const QStringList& paths);

    QWidget& fList;
    QWidget& fLeft;
    QWidget& fRight;
    Host fHost;
};

} // namespace quarmel
