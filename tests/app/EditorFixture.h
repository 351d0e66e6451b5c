#pragma once

#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "editor/PictureView.h"
#include "settings/User.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <vector>

namespace quarmel::test {

// The editor's main window on screen, its user settings in the test's temporary folder and its
// questions answered by a script.
class EditorTest : public TempFolderTest {
protected:
    void SetUp() override {
        UserSettings() = TUser(path("UserConfig"));
        fWindow.resize(1000, 700);
        fWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fWindow));
    }

    TPairEditor& editor() { return fWindow.pairEditor(); }

    TPrompterScope fPrompter;
    TfrmMain fWindow;
};

// A mouse event at a point of the view's viewport.
inline void mouseAt(TPictureView* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(view->viewport(), &event);
}

// A mouse event at a picture pixel.
inline void mouse(TPictureView* view, QEvent::Type type, QPoint picturePoint,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    mouseAt(view, type, view->viewportTransform().map(QPointF(picturePoint)), buttons, modifiers);
}

// A left-button drag between two picture pixels, in steps.
inline void drag(TPictureView* view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step)
        mouse(view, QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton, modifiers);
    mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
}

// The rectangles of the marks a view shows, in its order.
inline std::vector<Rect> marks(const TPictureView* view) {
    std::vector<Rect> rects;
    for (int i = 0; i < view->markCount(); ++i)
        rects.push_back(view->markRect(i));
    return rects;
}

} // namespace quarmel::test
