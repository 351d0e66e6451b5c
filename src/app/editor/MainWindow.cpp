#include "editor/MainWindow.h"

namespace quarmel {

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle("Quarmel");
    resize(1024, 700);
}

} // namespace quarmel
