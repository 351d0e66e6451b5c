#include "editor/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quarmel::TfrmMain window;
    window.show();
    return app.exec();
}
