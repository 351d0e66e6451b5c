#pragma once

#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QToolButton;
class QWidget;

namespace quarmel {

// The small pieces the dialogs are built from. Every control a language file may address gets
// its object name here, as it is made.

template <typename Widget> Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    return Named(widget, QString::fromLatin1(name));
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text,
                 QWidget* buddy = nullptr);
QLabel* NewBoldLabel(QWidget* parent, const QString& name, const QString& text);
QLineEdit* NewEdit(QWidget* parent, const QString& name);
QLineEdit* NewPasswordEdit(QWidget* parent, const QString& name);
// A push button that never becomes the default button by taking the focus.
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& text);
// A text that opens something when clicked, shown as a link.
QPushButton* NewLink(QWidget* parent, const QString& name, const QString& text);
// The small "..." button beside a path that asks for a file.
QToolButton* NewBrowseButton(QWidget* parent, const QString& name);
// A label of the picture's size that shows only the picture.
QLabel* NewPicture(QWidget* parent, const QPixmap& pixmap);
QFrame* NewSeparator(QWidget* parent);

// Paints the widget's background white, as the title panels of the dialogs are.
void MakeWhitePanel(QWidget& widget);

// The folder part of a file's path, ending in a separator; empty for a bare name.
QString FolderOf(const QString& path);
// The folder a file dialog opens on for the file at path: its folder, or fallback when there is
// no path yet.
QString StartFolder(const QString& path, const QString& fallback = {});

// A page of captioned fields in a grid: caption, field and an optional companion after it, row
// by row.
class TFieldRows {
public:
    TFieldRows(QWidget* page, QGridLayout* layout)
        : fPage(page)
        , fLayout(layout) {}
    // The caption is named name and is the field's buddy.
    void add(const QString& name, const QString& caption, QWidget* field, QWidget* after = nullptr);
    // A widget across the field's column (span 1) or across the whole row (span 3).
    void addWide(QWidget* widget, int column, int span);
    // Lets the rows keep to the top of the page.
    void finish();

private:
    QWidget* fPage;
    QGridLayout* fLayout;
    int fRow = 0;
};

} // namespace quarmel
