/*
 * Replaces the page's scripts with two that run in the main frame's main world as each document is
 * created: the web channel's client from the resources, then the preview's script preceded by a
 * line declaring the play's options.
 */
#include "preview/PageScripts.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace quarmel {

namespace {

QString resourceText(const QString& name) {
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript pageScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    // Running at document creation puts the channel and the options in place before any of the
    // game page's own script starts.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

QString jsBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void InstallPageScripts(QWebEnginePage& page, const PlayOptions& options) {
    QWebEngineScriptCollection& scripts = page.scripts();
    // Clearing first drops the previous play's scripts, so installing again for every play does
    // not stack them.
    scripts.clear();
    scripts.insert(pageScript(QStringLiteral("channel"),
                              resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))));
    const QString declared =
        QStringLiteral("window.quarmelPreviewOptions = {play: %1, start: %2, outlines: %3, fresh: "
                       "%4};\n")
            .arg(options.play)
            .arg(jsBool(options.start), jsBool(options.outlines), jsBool(options.fresh));
    scripts.insert(pageScript(QStringLiteral("preview"),
                              declared + resourceText(QStringLiteral(":/preview/preview.js"))));
}

} // namespace quarmel
