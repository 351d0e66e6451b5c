/*
 * A fixed-size dialog that asks for one string. It shows a single-page tab with a hint picture and
 * text, a captioned edit box, and OK and Cancel buttons. The caption, value and exists flag are
 * applied only in showEvent, so their setters must be called before the dialog is shown. OK is
 * enabled only while the edit differs from the value it opened with. InputString runs that
 * sequence and returns the entered text, or empty text on Cancel.
 */
#include "dialogs/InputStringDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/KeyFilters.h"
#include "util/AppUtils.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quarmel {

namespace {

constexpr int HintPictureSize = 22;
constexpr int LabelLeft = 8;
// The edit box sits right of a label this wide and moves right by any width beyond it.
constexpr int DesignLabelWidth = 55;
// EditLeft = 8 + 55 + 4 = 67.
constexpr int EditLeft = LabelLeft + DesignLabelWidth + 4;

} // namespace

TfrmInputString::TfrmInputString(QWidget* parent)
    : QDialog(parent)
    , pgcInput(new QTabWidget(this))
    , lblHint(new QLabel)
    , lblValue(new QLabel(QStringLiteral("Your string:")))
    , edtValue(new QLineEdit)
    , btnOK(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("frmInputString"));
    SetFixedFrame(*this, 401, 143);

    pgcInput->setObjectName(QStringLiteral("pgcInput"));
    pgcInput->setGeometry(4, 4, 393, 104);
    auto* tsInput = new QWidget;
    tsInput->setObjectName(QStringLiteral("tsInput"));
    // The tab text is filled in by showEvent from the caption.
    pgcInput->addTab(tsInput, QString());
    // One page needs no tab: the window's title names it.
    pgcInput->setTabBarAutoHide(true);

    auto* imgHint = new QLabel(tsInput);
    imgHint->setObjectName(QStringLiteral("imgHint"));
    imgHint->setGeometry(LabelLeft, 8, HintPictureSize, HintPictureSize);
    imgHint->setPixmap(InformationPicture(HintPictureSize));
    lblHint->setObjectName(QStringLiteral("lblHint"));
    // lblHint, lblValue and edtValue are made without a parent and are placed on the page here.
    lblHint->setParent(tsInput);
    lblHint->move(LabelLeft + HintPictureSize + 6, 12);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    lblValue->setParent(tsInput);
    lblValue->move(LabelLeft, 46);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setParent(tsInput);
    edtValue->setGeometry(EditLeft, 42, 274, 22);
    // Every edit keeps value_ in step and decides again whether OK is enabled.
    connect(edtValue, &QLineEdit::textChanged, this, &TfrmInputString::edtValueChange);

    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(236, 114, 75, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(318, 114, 75, 25);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInputString::setStringType(TStringType type) {
    // stString installs no filter; every other type installs the matching key filter on the edit
    // box.
    switch (type) {
    case TStringType::stString:
        break;
    case TStringType::stInteger:
        FilterIntegerKey(*edtValue);
        break;
    case TStringType::stFloat:
        FilterFloatKey(*edtValue);
        break;
    case TStringType::stFile:
        FilterFileNameKey(*edtValue);
        break;
    case TStringType::stDirectory:
        FilterDirectoryKey(*edtValue);
        break;
    }
}

void TfrmInputString::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // For example, the caption "Name" gives the title and tab text "Enter name" and the label
    // "Name:".
    const QString lowerCaption = LowerAsciiLetters(showcaption_);
    const QString caption = FormatText(QStringLiteral("Enter %s"), {lowerCaption});
    setWindowTitle(caption);
    pgcInput->setTabText(0, caption);

    lblValue->setText(FormatText(QStringLiteral("%s:"), {showcaption_}));
    lblValue->adjustSize();
    // The edit moves right by however much the label is wider than 55: a 70-pixel label moves it
    // from 67 to 82.
    edtValue->move(EditLeft + lblValue->width() - DesignLabelWidth, edtValue->y());

    lblHint->setText(exists_ ? FormatText(QStringLiteral("This %s is taken: please enter another."),
                                          {lowerCaption})
                             : FormatText(QStringLiteral("Please enter the %s."), {lowerCaption}));
    lblHint->adjustSize();

    // Compared with the initial value of before, so OK opens enabled.
    edtValue->setText(value_);
    // From here on, editing the text back to the opening value disables OK again.
    initialValue_ = value_;
    edtValue->setFocus();
}

void TfrmInputString::edtValueChange(const QString& text) {
    value_ = text;
    btnOK->setEnabled(text != initialValue_);
}

QString InputString(const QString& showcaption, const QString& initialValue, TStringType type,
                    bool exists, QWidget* parent) {
    // With no parent given, the active window becomes the dialog's parent.
    TfrmInputString dialog(parent ? parent : QApplication::activeWindow());
    dialog.setShowcaption(showcaption);
    dialog.setValue(initialValue);
    dialog.setStringType(type);
    dialog.setExists(exists);
    // Only an accepted dialog returns value_. Cancel gives empty text, and so does accepting an
    // edit that was cleared.
    return dialog.exec() == QDialog::Accepted ? dialog.value() : QString();
}

} // namespace quarmel
