/*
 * Factory functions that make the dialogs' controls, parent them to the given widget and give them
 * the shared look. Most of them also set the object name through Named. TFieldRows lays captioned
 * fields into a grid using a running row count. So add and addWide place widgets in call order,
 * and finish must come last to put the stretching row beneath them.
 */
#include "dialogs/DialogKit.h"

#include "util/AppUtils.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace quarmel {

// The buddy lets a mnemonic in the caption, such as "&Name", move the focus to the field.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    auto* result = Named(new QLabel(text, parent), name);
    if (buddy)
        result->setBuddy(buddy);
    return result;
}

QLabel* NewBoldLabel(QWidget* parent, const QString& name, const QString& text) {
    QLabel* result = NewLabel(parent, name, text);
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    return result;
}

QLineEdit* NewEdit(QWidget* parent, const QString& name) {
    return Named(new QLineEdit(parent), name);
}

QLineEdit* NewPasswordEdit(QWidget* parent, const QString& name) {
    QLineEdit* result = NewEdit(parent, name);
    result->setEchoMode(QLineEdit::Password);
    return result;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& text) {
    auto* result = Named(new QPushButton(text, parent), name);
    result->setAutoDefault(false);
    return result;
}

// Builds on NewButton, so auto-default stays off. The style sheet drops the frame, draws blue
// underlined text aligned left and turns disabled links grey.
QPushButton* NewLink(QWidget* parent, const QString& name, const QString& text) {
    QPushButton* result = NewButton(parent, name, text);
    result->setFlat(true);
    result->setCursor(Qt::PointingHandCursor);
    result->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; text-decoration: "
                                         "underline; border: none; text-align: left; }"
                                         "QPushButton:disabled { color: gray; }"));
    return result;
}

QToolButton* NewBrowseButton(QWidget* parent, const QString& name) {
    auto* result = Named(new QToolButton(parent), name);
    result->setText(QStringLiteral("..."));
    return result;
}

// A fixed size keeps layouts from stretching the label around the picture.
QLabel* NewPicture(QWidget* parent, const QPixmap& pixmap) {
    auto* result = new QLabel(parent);
    result->setPixmap(pixmap);
    result->setFixedSize(pixmap.size());
    return result;
}

QFrame* NewSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Without auto-fill the palette's Window colour is never painted. The text colour is set to black
// so it stays readable on white under a dark palette.
void MakeWhitePanel(QWidget& widget) {
    widget.setAutoFillBackground(true);
    QPalette white = widget.palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(white);
}

QString FolderOf(const QString& path) {
    return ExtractFilePath(path);
}

// An empty path gives fallback. Any other path gives FolderOf(path), even when that is empty for a
// bare name.
QString StartFolder(const QString& path, const QString& fallback) {
    return path.isEmpty() ? fallback : FolderOf(path);
}

// The caption goes in column 0 as the field's buddy and the field in column 1. The companion goes
// in column 2, left-aligned so it stays beside the field.
void TFieldRows::add(const QString& name, const QString& caption, QWidget* field, QWidget* after) {
    fLayout->addWidget(NewLabel(fPage, name, caption, field), fRow, 0);
    fLayout->addWidget(field, fRow, 1);
    if (after)
        fLayout->addWidget(after, fRow, 2, Qt::AlignLeft);
    ++fRow;
}

// Uses up a whole row: column 1 with span 1 puts the widget under the fields, and column 0 with
// span 3 spans the row.
void TFieldRows::addWide(QWidget* widget, int column, int span) {
    fLayout->addWidget(widget, fRow++, column, 1, span);
}

// Column 1 takes all spare width. The empty row after the last one takes all spare height, which
// holds the rows at the top.
void TFieldRows::finish() {
    fLayout->setColumnStretch(1, 1);
    fLayout->setRowStretch(fRow, 1);
}

} // namespace quarmel
