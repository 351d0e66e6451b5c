#pragma once

#include <QObject>

namespace quarmel {

class TPictureView;

// Keeps two picture views on the same place: scrolling or zooming one does the same to the
// other, while linked.
class TViewLink : public QObject {
    Q_OBJECT
public:
    TViewLink(TPictureView& first, TPictureView& second, QObject* parent = nullptr);

    bool isLinked() const { return fLinked; }
    // Linking brings the second view to the first one's place.
    void setLinked(bool linked);

private:
    void connectFollower(TPictureView& leader, TPictureView& follower);
    void follow(const TPictureView& leader, TPictureView& follower);

    TPictureView& fFirst;
    TPictureView& fSecond;
    bool fLinked = true;
    bool fFollowing = false;
};

} // namespace quarmel
