#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// The child widget of the given class and object name; throws when there is none.
template <typename Widget> Widget& Child(const QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no child widget ") + name);
    return *found;
}

// Runs action on the modal dialog of class Dialog once the code under test has shown it; the
// action must close it.
template <typename Dialog> void WhenModalShown(std::function<void(Dialog&)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className() << " is shown";
            if (modal)
                modal->close(); // so that the test goes on
            return;
        }
        action(*dialog);
    });
}
