#pragma once

#include "dialogs/Prompter.h"

#include <QStringList>
#include <deque>

namespace quarmel::test {

// Answers the program's questions from queues filled by the test, and records what was asked.
// An empty queue answers Cancel (or an empty text).
class TScriptedPrompter : public TPrompter {
public:
    std::deque<QMessageBox::StandardButton> buttons;
    std::deque<QString> files;
    std::deque<QString> names;
    QStringList asked;     // texts of message boxes
    QStringList nameHints; // "caption|initial|exists" of each name prompt

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString& text,
                                        QMessageBox::StandardButtons) override {
        asked << text;
        return take(buttons, QMessageBox::Cancel);
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return take(files, QString());
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override {
        return take(files, QString());
    }
    QString folderName(QWidget*, const QString&, const QString&) override {
        return take(files, QString());
    }
    QString inputText(QWidget*, const QString& caption, const QString& initial,
                      bool exists) override {
        nameHints << caption + '|' + initial + '|' + (exists ? "exists" : "new");
        return take(names, QString());
    }

private:
    template <typename T> static T take(std::deque<T>& queue, T otherwise) {
        if (queue.empty())
            return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Installs a scripted prompter for the life of the object.
class ScopedPrompter {
public:
    ScopedPrompter() {
        auto prompter = std::make_unique<TScriptedPrompter>();
        fPrompter = prompter.get();
        SetPrompter(std::move(prompter));
    }
    ~ScopedPrompter() { SetPrompter(std::make_unique<TPrompter>()); }
    TScriptedPrompter* operator->() const { return fPrompter; }

private:
    TScriptedPrompter* fPrompter;
};

} // namespace quarmel::test
