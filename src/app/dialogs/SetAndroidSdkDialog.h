#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>

class QLabel;
class QLineEdit;
class QShowEvent;

namespace quarmel {

// Lets the user name the folder of an installed Android SDK, marking at once whether the
// folder holds the SDK's zipalign tool. OK stores the folder in UserSettings().androidSdk,
// valid or not; the settings file is written later, with the other settings.
class TfrmSetAndroidSDK : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSetAndroidSDK(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void edtAsPathChange();
    void btnBroswerClick();
    void btnOKClick();
    void LoadSdkPath();
    void SaveSdkPath();
    // 0: the folder holds the tool; 1: it does not.
    void ShowPathState(int index);

    QLineEdit* edtAsPath;
    QLabel* imgPathOK;
    std::array<QPixmap, 2> ilOkNot;
};

} // namespace quarmel
