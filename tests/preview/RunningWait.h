#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace quarmel::test {

// Runs the event loop until done() holds or timeout milliseconds have passed; says whether it
// holds. The web engine's own work runs in this thread's event loop too: a wait that sleeps
// between rounds of events (as QTest::qWaitFor does) slows the page down so far that it seems
// stuck, and times the waiting instead of the page. Like QTest::qWaitFor, this deletes the
// objects waiting to be deleted (a closed window).
inline bool WaitInEventLoop(const std::function<bool()>& done, int timeout) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool held = done();
    if (held)
        return true;
    QEventLoop loop;
    QTimer check;
    check.callOnTimeout([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if ((held = done()))
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

} // namespace quarmel::test
