#pragma once

#include "dialogs/Prompter.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace quarmel::test {

// Answers the program's questions in the user's place, from queues the test fills, and records
// what was asked. An empty queue of buttons answers messageAnswer; other empty queues cancel.
class TScriptedPrompter : public TPrompter {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString text;
    };

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons) override {
        messages.push_back({icon, text});
        return take(buttons, messageAnswer);
    }
    QMessageBox::StandardButton choice(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                       const Captions& captions) override {
        for (const auto& [button, caption] : captions)
            choiceCaptions << caption;
        return message(parent, icon, text, {});
    }
    QString openFileName(QWidget*, const QString&, const QString& folder, const QString&) override {
        fileStarts.append(folder);
        return take(files, QString());
    }
    QString saveFileName(QWidget*, const QString&, const QString& path, const QString&,
                         const QString&) override {
        fileStarts.append(path);
        return take(files, QString());
    }
    QString folderName(QWidget*, const QString& caption, const QString& folder) override {
        folderCaptions.append(caption);
        folderStarts.append(folder);
        return take(folderAnswers, QString());
    }
    QString inputText(QWidget*, const QString& caption, const QString& initial,
                      bool exists) override {
        nameHints << caption + '|' + initial + '|' + (exists ? "exists" : "new");
        return take(names, QString());
    }

    // The texts of the message boxes shown so far.
    QStringList asked() const {
        QStringList texts;
        for (const Message& shown : messages)
            texts << shown.text;
        return texts;
    }

    std::deque<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton messageAnswer = QMessageBox::Ok;
    std::vector<Message> messages;
    QStringList choiceCaptions;        // the captions of the buttons of each choice
    std::deque<QString> files;         // files chosen in open and save dialogs, in turn
    QStringList fileStarts;            // the folder or path each file dialog opened on
    std::deque<QString> folderAnswers; // folders the user picks in turn
    QStringList folderCaptions;
    QStringList folderStarts; // the folder each folder dialog opened on
    std::deque<QString> names;
    QStringList nameHints; // "caption|initial|exists" of each name prompt

private:
    template <typename T> static T take(std::deque<T>& queue, T otherwise) {
        if (queue.empty())
            return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Installs a scripted prompter for its lifetime and the standard one afterwards.
class TPrompterScope {
public:
    TPrompterScope() {
        auto scripted = std::make_unique<TScriptedPrompter>();
        fPrompter = scripted.get();
        SetPrompter(std::move(scripted));
    }
    ~TPrompterScope() { SetPrompter(std::make_unique<TPrompter>()); }
    TPrompterScope(const TPrompterScope&) = delete;
    TPrompterScope& operator=(const TPrompterScope&) = delete;

    TScriptedPrompter* operator->() const { return fPrompter; }

private:
    TScriptedPrompter* fPrompter;
};

} // namespace quarmel::test
