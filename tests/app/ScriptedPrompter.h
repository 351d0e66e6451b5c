#pragma once

#include "dialogs/Prompter.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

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
