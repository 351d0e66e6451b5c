/*
 * Reads and writes secrets in the desktop keyring under one service name. Each keychain job runs
 * asynchronously, so it is run to its end in a local event loop. Any keyring error other than a
 * missing entry reads as Unavailable.
 */
#include "wizard/DesktopKeyring.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace quarmel {

namespace {

const QString ServiceName = QStringLiteral("Quarmel");

// Runs the job to its end.
void runJob(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    // Without a keyring nothing falls back to a file of the library's own.
    job.setInsecureFallback(false);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // When finished fired during start, the loop is not entered: quit before exec would not end
    // it.
    if (!done)
        loop.exec();
}

} // namespace

TKeyring::Reading TDesktopKeyring::read(const QString& key) {
    QKeychain::ReadPasswordJob job(ServiceName);
    job.setKey(key);
    runJob(job);
    switch (job.error()) {
    case QKeychain::NoError:
        return {Status::Found, job.textData()};
    case QKeychain::EntryNotFound:
        return {Status::Missing, {}};
    default:
        return {Status::Unavailable, {}};
    }
}

bool TDesktopKeyring::write(const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(ServiceName);
    job.setKey(key);
    job.setTextData(secret);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

} // namespace quarmel
