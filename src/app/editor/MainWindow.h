#pragma once

#include <QMainWindow>

namespace quarmel {

// The editor's main window.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
};

} // namespace quarmel
