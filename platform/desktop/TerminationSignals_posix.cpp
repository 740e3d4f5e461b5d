#include "platform/desktop/TerminationSignals.h"

#include "platform/desktop/DesktopLog.h"
#include "platform/literals/StringLiterals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
int pipeEnds[2] = {-1, -1};
constexpr std::array<int, 3> Signals = {SIGTERM, SIGINT, SIGHUP};
} // namespace

void TerminationSignals::Handler(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

TerminationSignals::TerminationSignals(std::function<void()> requested)
    : requested_(std::move(requested)) {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the signals keep their default action: they end the program at
        // once, without its own exit.
        qCWarning(lcDesktop).noquote()
            << u"termination signals end the program at once (no pipe: %1)"_s.arg(
                   QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(pipeEnds[0], &byte, 1) == 1)
            requested_();
    });
    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // The program is ending; the browser engine writes the site's cookies and storage out as
    // the application object goes, after this. A further signal must not cut that short (a
    // session's end sends SIGTERM and then SIGHUP; a script may send SIGTERM twice), so from
    // here on these signals are ignored. SIGKILL still ends a program that hangs.
    for (int signal : Signals)
        ::signal(signal, SIG_IGN);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}
