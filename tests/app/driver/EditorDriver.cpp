// A Qt plugin the recovery scenario loads into the real program (QT_QPA_GENERIC_PLUGINS) to act
// as the user: it finds the program's widgets by their object names and works them as the user
// does. QUARMEL_DRIVER names what to do:
//   mark     open the first recent project and draw a difference on its left picture
//   restore  answer Restore to the recovery question, save the project and close the window
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGenericPlugin>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

namespace {

QMainWindow* mainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("frmMain") && widget->isVisible())
            return qobject_cast<QMainWindow*>(widget);
    return nullptr;
}

QAction* command(const char* name) {
    QMainWindow* window = mainWindow();
    return window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

void mouse(QGraphicsView* view, QEvent::Type type, QPoint picturePoint, Qt::MouseButtons buttons) {
    const QPointF at = view->viewportTransform().map(QPointF(picturePoint));
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

// Steps run in turn, each once its condition holds; a step returns false to be tried again.
class Driver : public QObject {
public:
    explicit Driver(const QByteArray& script) {
        if (script == "mark")
            fSteps = {[] { return trigger("actRecentProject1"); }, [] { return drawBox(); }};
        else if (script == "restore")
            fSteps = {[] { return answer(QStringLiteral("Restore")); },
                      [] { return trigger("actSaveProject"); },
                      [] { return mainWindow() && mainWindow()->close(); }};
        connect(&fTimer, &QTimer::timeout, this, &Driver::step);
        fTimer.start(100);
    }

private:
    static bool trigger(const char* name) {
        QAction* action = command(name);
        if (!action || !action->isEnabled() || QApplication::activeModalWidget())
            return false;
        action->trigger();
        return true;
    }
    static bool answer(const QString& caption) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return false;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == caption) {
                button->click();
                return true;
            }
        return false;
    }
    // Add difference, then a drag on the left picture from (40, 30) to (120, 90).
    static bool drawBox() {
        QMainWindow* window = mainWindow();
        auto* view = window ? window->findChild<QGraphicsView*>("ievPreviewLeft") : nullptr;
        auto* add = window ? window->findChild<QToolButton*>("btnAddLeftDifference") : nullptr;
        if (!view || !add || !add->isEnabled() || view->scene()->items().isEmpty())
            return false;
        add->click();
        mouse(view, QEvent::MouseButtonPress, {40, 30}, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(view, QEvent::MouseMove, QPoint(40, 30) + QPoint(80, 60) * step / 4,
                  Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, {120, 90}, Qt::NoButton);
        return true;
    }

    void step() {
        if (fNext < fSteps.size() && fSteps[fNext]())
            ++fNext;
    }

    std::vector<std::function<bool()>> fSteps;
    std::size_t fNext = 0;
    QTimer fTimer;
};

} // namespace

class EditorDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    QObject* create(const QString&, const QString&) override {
        return new Driver(qgetenv("QUARMEL_DRIVER"));
    }
};

#include "EditorDriver.moc"
