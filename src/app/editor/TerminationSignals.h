#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace quarmel {

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C) turned into a signal of the event
// loop, so that the program can end as it does when closed: its work folders removed. One at a
// time; the default handling comes back when it goes.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

signals:
    // One of the signals arrived.
    void received();

private:
    void drain();

    int fPipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> fNotifier;
};

} // namespace quarmel
