#pragma once

#include <QDialog>
#include <QString>

class QShowEvent;

namespace quarmel {

// The maker's home page, shown and opened by the About box.
QString MakerHomePage();

// The About box: product name, version, maker and the about picture ("about.svg" beside the
// program). It centres itself on the screen whenever it is shown.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the About box modally, owned by the application and centred on the screen.
void ShowAboutBox();

} // namespace quarmel
