#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QWebEngineView;

namespace quarmel {

class THostBridge;
class TPreviewContent;
class TPreviewEngine;
struct GameAsset;
struct GameLook;
struct GameText;

// The game's screens as players will see them: the game page itself, in the preview's web
// engine, showing the look the designer holds (sample pairs in place of the project's). A
// chooser above it picks the screen and the screen's shape. Changes show on the page as it is,
// without loading it again. Without a web engine, the pane says why it shows nothing.
class TDesignerScreen : public QWidget {
    Q_OBJECT
public:
    // The screens offered, in the chooser's order.
    enum Screen { Welcome, Game, Won, Failed, AllPlayed, Question };

    // engine is null when the web engine cannot start in this process.
    explicit TDesignerScreen(TPreviewEngine* engine, QWidget* parent = nullptr);
    ~TDesignerScreen() override;

    // Shows look on the chosen screen: writes the game's files, with the template's pictures,
    // and loads the page once the event loop runs again; the user's pictures are to come
    // through setPicture meanwhile.
    void showLook(const GameLook& look);
    // The interface picture of asset shows from file, converted as publishing does, or the
    // template's own for an empty file. A file that does not convert leaves the picture shown;
    // gives the reason then, else an empty string.
    QString setPicture(const GameAsset& asset, const QString& file);
    // The text shows value, or the game's English text for an empty value.
    void setText(const GameText& text, const QString& value);
    void setRoundTime(int seconds);
    void setAdBar(bool shown);

    void setScreen(Screen screen);
    Screen screen() const;
    // A shape of ScreenShapes().
    void setShape(int shape);

    // The page shows its first screen; changes made before wait for it.
    bool ready() const { return fReady; }
    // The page, or null without a web engine.
    QWebEngineView* view() const { return fView; }

signals:
    // The page took its first screen.
    void pageReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createChooser();
    QWidget* createStage();
    // Calls quarmelDesigner's function with arguments, at once or once the page is ready.
    void call(const QString& function, const QVariantList& arguments);
    void load();
    void pageTookFirstScreen();
    void fitShape();

    TPreviewEngine* fEngine;
    std::unique_ptr<TPreviewContent> fContent;
    THostBridge* fBridge = nullptr;
    QWebEngineView* fView = nullptr;
    QWidget* fStage = nullptr;
    QComboBox* cbScreen = nullptr;
    QComboBox* cbShape = nullptr;
    int fPlay = 0;
    bool fReady = false;
    QStringList fWaiting; // calls made before the page was ready
};

} // namespace quarmel
