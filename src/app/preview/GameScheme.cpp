#include "preview/GameScheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace quarmel {

namespace {

const QByteArray SchemeName = QByteArrayLiteral("quarmel-game");
const QString Host = QStringLiteral("game.local");

struct MimeType {
    const char* suffix;
    const char* type;
};

const MimeType MimeTypes[] = {
    {"html", "text/html"}, {"js", "text/javascript"}, {"css", "text/css"},    {"xml", "text/xml"},
    {"png", "image/png"},  {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
    {"ogg", "audio/ogg"},  {"wav", "audio/wav"},      {"mp3", "audio/mpeg"},
};

QByteArray mimeTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const MimeType& mime : MimeTypes) {
        if (suffix == QLatin1String(mime.suffix))
            return mime.type;
    }
    return QByteArrayLiteral("application/octet-stream");
}

// A path inside assets/ or res/, with no way out of them.
bool isGamePath(const QString& path) {
    if (path != QDir::cleanPath(path) || path.contains(QLatin1String("..")))
        return false;
    return path.startsWith(QLatin1String("assets/")) || path.startsWith(QLatin1String("res/"));
}

// The play a request belongs to: its number goes first in the path; -1 when there is none.
int playOf(const QUrl& url) {
    bool numbered = false;
    const int play = url.path().section(u'/', 1, 1).toInt(&numbered);
    return numbered ? play : -1;
}

// The path of the file a request asks for, after the play's number.
QString gamePath(const QUrl& url) {
    return url.path().section(u'/', 2);
}

// How often waiting requests look for their files.
constexpr int WaitingRetryMs = 40;

} // namespace

QUrl GameUrl(const QString& path, int play) {
    QUrl url;
    url.setScheme(QString::fromLatin1(SchemeName));
    url.setHost(Host);
    url.setPath(QStringLiteral("/%1/").arg(play) + path);
    return url;
}

void RegisterGameScheme() {
    QWebEngineUrlScheme scheme(SchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure like the phone's https address, so that the page keeps its local storage and plays
    // its sounds the same way.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

TGameSchemeHandler::TGameSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent) {
    fRetry.setInterval(WaitingRetryMs);
    connect(&fRetry, &QTimer::timeout, this, &TGameSchemeHandler::answerWaiting);
}

void TGameSchemeHandler::forget(int play) {
    fFolders.remove(play);
    setFilesComing(play, false);
}

void TGameSchemeHandler::setFilesComing(int play, bool coming) {
    if (coming) {
        fComing.insert(play);
        return;
    }
    fComing.remove(play);
    answerWaiting();
}

QString TGameSchemeHandler::fileFor(const QString& path, int play) const {
    if (!isGamePath(path))
        return {};
    for (const QString& folder : fFolders.value(play)) {
        const QString file = folder + path;
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

void TGameSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.host() != Host) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    if (answer(job))
        return;
    if (fComing.contains(playOf(url)) && isGamePath(gamePath(url))) {
        fWaiting.emplace_back(job);
        fRetry.start();
        return;
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void TGameSchemeHandler::answerWaiting() {
    std::erase_if(fWaiting, [this](const QPointer<QWebEngineUrlRequestJob>& job) {
        if (!job)
            return true;
        if (answer(job))
            return true;
        if (fComing.contains(playOf(job->requestUrl())))
            return false;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return true;
    });
    if (fWaiting.empty())
        fRetry.stop();
}

bool TGameSchemeHandler::answer(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const QString file = fileFor(gamePath(url), playOf(url));
    if (file.isEmpty())
        return false;
    // Read at once: the game's files are small, and the job owns its copy.
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return true;
    }
    auto* reply = new QBuffer(job);
    reply->setData(source.readAll());
    reply->open(QIODevice::ReadOnly);
    job->reply(mimeTypeOf(file), reply);
    return true;
}

} // namespace quarmel
