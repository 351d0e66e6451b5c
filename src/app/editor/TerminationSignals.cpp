/*
 * Turns termination signals into a Qt signal through a pipe: the handler writes one byte to the
 * non-blocking write end, a socket notifier on the read end wakes the event loop, and drain
 * empties the pipe and emits received. The write end sits in a file-scope variable because a
 * handler reaches no object, so one instance works at a time. If the pipe cannot be made, no
 * handler is installed.
 */
#include "editor/TerminationSignals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quarmel {

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

int writeEnd = -1;

// Only what is safe in a signal handler: one byte down the pipe.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
}

void handleWith(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : Handled)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject* parent)
    : QObject(parent) {
    if (::pipe2(fPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = fPipe[1];
    fNotifier = std::make_unique<QSocketNotifier>(fPipe[0], QSocketNotifier::Read);
    connect(fNotifier.get(), &QSocketNotifier::activated, this, &TTerminationSignals::drain);
    handleWith(onSignal);
}

TTerminationSignals::~TTerminationSignals() {
    if (fPipe[0] < 0)
        return;
    handleWith(SIG_DFL);
    writeEnd = -1;
    fNotifier.reset();
    ::close(fPipe[0]);
    ::close(fPipe[1]);
}

void TTerminationSignals::drain() {
    char bytes[16];
    // Reads until the pipe is empty, so several signals arriving before the loop wakes give one
    // received.
    while (::read(fPipe[0], bytes, sizeof bytes) > 0) {
    }
    emit received();
}

} // namespace quarmel
