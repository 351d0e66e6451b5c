#pragma once

#include "editor/EditorPreferences.h"

#include <QObject>

class QAction;
class QWidget;

namespace quarmel {

class TPictureView;
class TViewLink;

// The View commands over a pair's two picture views: zoom, linking, keep marking and the
// marks' style, remembered in the editor's preferences.
class TViewControls : public QObject {
    Q_OBJECT
public:
    // The commands become children of owner, where the command table finds them.
    TViewControls(TPictureView& left, TPictureView& right, QWidget& owner);
    ~TViewControls() override;

    // A newly shown pair: 100%, or Fit when a picture is larger than its view; at the top left.
    void showFromStart();
    bool keepMarking() const { return fPreferences.keepMarking; }
    // The zoom last set on either view, 1 for 100%.
    double zoom() const { return fZoom; }

signals:
    void zoomChanged(double zoom);

private:
    void createCommands(QWidget& owner);
    QAction* checkable(QWidget& owner, const char* name, bool checked);
    // Runs zoom on both views: through the link when linked, else on each.
    template <typename Zoom> void zoomViews(Zoom zoom);
    void setMarkStyle(MarkStyle style);
    void savePreferences();

    TPictureView& fLeft;
    TPictureView& fRight;
    TViewLink* fLink;
    TEditorPreferences fPreferences;
    double fZoom = 1;
};

} // namespace quarmel
