#include "dialogs/KeyFilters.h"

#include "dialogs/Prompter.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace quarmel {

namespace {

// What a filter lets into its edit box.
struct KeyRule {
    enum Kind {
        Number, // only `characters` pass, and a 0 may not start the text
        Name,   // every character but `characters` passes
    };
    Kind kind;
    QString characters;
    QString message; // shown when a character is refused; none when empty

    // atStart: the character goes to the very start of the text and replaces nothing.
    bool passes(QChar c, bool atStart) const {
        if (kind == Name)
            return !characters.contains(c);
        return characters.contains(c) && !(atStart && c == u'0');
    }
};

// The characters one change put into the text, where they went, and whether they replaced
// something.
struct Insertion {
    qsizetype position = 0;
    QString text;
    bool replaces = false;
};

// The change from before to after, made where anchor (the cursor or the start of the
// selection) stood: the text before the anchor is taken as kept where it is unchanged.
Insertion findInsertion(const QString& before, qsizetype anchor, const QString& after) {
    const qsizetype prefixLimit = std::min({anchor, before.size(), after.size()});
    qsizetype prefix = 0;
    while (prefix < prefixLimit && before.at(prefix) == after.at(prefix))
        ++prefix;
    const qsizetype suffixLimit = std::min(before.size(), after.size()) - prefix;
    qsizetype suffix = 0;
    while (suffix < suffixLimit &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    return {prefix, after.mid(prefix, after.size() - prefix - suffix),
            before.size() - prefix - suffix > 0};
}

// Judges each change of the edit box against the state it had before the change. Qt runs
// every change through the validator, whatever way the user made it, and puts the old text
// back when it is refused.
class TKeyFilter final : public QValidator {
public:
    TKeyFilter(QLineEdit& edit, KeyRule rule)
        : QValidator(&edit)
        , edit_(edit)
        , rule_(std::move(rule)) {
        remember();
        connect(&edit, &QLineEdit::textChanged, this, &TKeyFilter::remember);
        connect(&edit, &QLineEdit::cursorPositionChanged, this, &TKeyFilter::remember);
        connect(&edit, &QLineEdit::selectionChanged, this, &TKeyFilter::remember);
        edit.setValidator(this);
    }

    State validate(QString& input, int& /*pos*/) const override {
        // Only the user's changes mark the edit box modified; the program's text stands.
        if (!edit_.isModified())
            return Acceptable;
        const Insertion insertion = findInsertion(before_, anchor_, input);
        for (qsizetype i = 0; i < insertion.text.size(); ++i) {
            const bool atStart = insertion.position + i == 0 && !insertion.replaces;
            if (!rule_.passes(insertion.text.at(i), atStart)) {
                refuse();
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    void remember() {
        before_ = edit_.text();
        anchor_ = edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
    }

    // The message comes once the edit box has put its text back.
    void refuse() const {
        if (rule_.message.isEmpty())
            return;
        QTimer::singleShot(0, this, [this] {
            Prompter().message(edit_.window(), QMessageBox::Critical, rule_.message,
                               QMessageBox::Ok);
        });
    }

    QLineEdit& edit_;
    KeyRule rule_;
    QString before_;
    qsizetype anchor_ = 0;
};

void install(QLineEdit& edit, KeyRule rule) {
    new TKeyFilter(edit, std::move(rule)); // owned by the edit box
}

} // namespace

void FilterIntegerKey(QLineEdit& edit) {
    install(edit, {KeyRule::Number, QStringLiteral("-.0123456789"), {}});
}

void FilterUnsignedKey(QLineEdit& edit) {
    install(edit, {KeyRule::Number, QStringLiteral(".0123456789"), {}});
}

void FilterFloatKey(QLineEdit& edit) {
    install(edit, {KeyRule::Number, QStringLiteral(",-.0123456789"), {}});
}

void FilterFileNameKey(QLineEdit& edit) {
    install(edit, {KeyRule::Name, QStringLiteral("\\/:*?\"<>|"),
                   QStringLiteral("A file name cannot contain any of the following characters "
                                  "\\,/,:,*,?,\",<,>,|!")});
}

void FilterDirectoryKey(QLineEdit& edit) {
    install(edit, {KeyRule::Name, QStringLiteral(":*?\"<>|"),
                   QStringLiteral("A Directory cannot contain any of the following characters "
                                  ":,*,?,\",<,>,|!")});
}

} // namespace quarmel
