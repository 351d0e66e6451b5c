#pragma once

#include "dialogs/Prompter.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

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

// The dialogs' tests answer through this simpler prompter.
// Answers the program's message boxes and folder dialogs in the user's place and records what
// was asked.
class TScriptedPrompter : public quarmel::TPrompter {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString text;
    };

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons) override {
        messages.push_back({icon, text});
        return messageAnswer;
    }

    QString folderName(QWidget*, const QString& caption, const QString& folder) override {
        folderCaptions.append(caption);
        folderStarts.append(folder);
        if (folderAnswers.empty())
            return {};
        const QString answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }

    QMessageBox::StandardButton messageAnswer = QMessageBox::Ok;
    std::vector<Message> messages;
    // The folders the user picks in turn; empty text cancels.
    std::deque<QString> folderAnswers;
    QStringList folderCaptions;
    // The folder each folder dialog opened on.
    QStringList folderStarts;
};

// Installs a scripted prompter for its lifetime and the standard one afterwards.
class TPrompterScope {
public:
    TPrompterScope() {
        auto scripted = std::make_unique<TScriptedPrompter>();
        prompter_ = scripted.get();
        quarmel::SetPrompter(std::move(scripted));
    }
    ~TPrompterScope() { quarmel::SetPrompter(std::make_unique<quarmel::TPrompter>()); }
    TPrompterScope(const TPrompterScope&) = delete;
    TPrompterScope& operator=(const TPrompterScope&) = delete;

    TScriptedPrompter* operator->() const { return prompter_; }

private:
    TScriptedPrompter* prompter_;
};
