#pragma once

#include "RunningWait.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace quarmel::test {

// The web engine starts its own processes: generous, as the machine may be busy.
inline constexpr int PagePatience = 60000;

// The value of a script run in the page, once it has one.
inline QVariant evaluate(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    return WaitInEventLoop([&] { return done; }, PagePatience) ? result : QVariant();
}

// Whether the script's value in the page becomes expected within the patience.
inline bool pageSays(QWebEngineView* view, const QString& script, const QVariant& expected) {
    return WaitInEventLoop([&] { return evaluate(view, script) == expected; }, PagePatience);
}

} // namespace quarmel::test
