/*
 * Turns SIGTERM into a Qt signal through a socket pair. The handler writes one byte to the first
 * socket, and a QSocketNotifier on the second wakes the event loop, which drains the bytes and
 * emits received(). The sockets sit in a file-scope array because the handler can reach no object.
 */
#include "ui/platform/TerminationSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace frangeur {

namespace {

int gSockets[2] = {-1, -1};

extern "C" void onTerminate(int) {
    const char byte = 1;
    // Nothing to do if the socket is full: a byte is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(gSockets[0], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    if (gSockets[0] >= 0) throw std::logic_error("one TerminationSignal at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSockets) != 0)
        return; // without it SIGTERM keeps its default action
    notifier_ = new QSocketNotifier(gSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The socket is non-blocking, so this reads until it is empty. Several SIGTERMs that
        // arrive before the loop wakes give a single received().
        while (::read(gSockets[1], bytes, sizeof bytes) > 0) {
        }
        emit received();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    ::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    for (int& s : gSockets) {
        if (s >= 0) ::close(s);
        s = -1;
    }
}

} // namespace frangeur
