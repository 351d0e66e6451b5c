#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;

namespace quarmel {

// Which key filter guards the text of the name input dialog.
enum class TStringType : std::uint8_t {
    stString,   // none
    stInteger,  // FilterIntegerKey
    stFloat,    // FilterFloatKey
    stFile,     // FilterFileNameKey
    stDirectory // FilterDirectoryKey
};

// Asks for one line of text. Its texts are built from the name of the thing asked for
// (showcaption, such as "Name of pair"); with exists on, it says that the name is taken.
// Set the properties, then show it.
class TfrmInputString : public QDialog {
    Q_OBJECT

public:
    explicit TfrmInputString(QWidget* parent = nullptr);

    void setShowcaption(const QString& showcaption) { showcaption_ = showcaption; }
    // In: the text the dialog opens with. Out: the text of the edit box.
    const QString& value() const { return value_; }
    void setValue(const QString& value) { value_ = value; }
    // Set once, before the dialog is shown.
    void setStringType(TStringType type);
    void setExists(bool exists) { exists_ = exists; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void edtValueChange(const QString& text);

    QString showcaption_;
    QString value_;
    QString initialValue_;
    bool exists_ = false;

    QTabWidget* pgcInput;
    QLabel* lblHint;
    QLabel* lblValue;
    QLineEdit* edtValue;
    QPushButton* btnOK;
};

// Runs the name input dialog modally over parent (the active window when null). Returns the
// text confirmed with OK, or empty text for any other close; callers take empty text as
// cancelled.
QString InputString(const QString& showcaption, const QString& initialValue,
                    TStringType type = TStringType::stString, bool exists = false,
                    QWidget* parent = nullptr);

} // namespace quarmel
