// Waiting in tests: let this thread's events run until a condition holds.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <functional>

// Runs this thread's events until done() holds or timeoutMs have passed, and
// says whether done() held. done() is asked first, then after every round of
// events, and at least every 5 ms for a condition that changes on another
// thread or in another process. Between rounds the thread sleeps in the event
// loop instead of spinning. A thread without an event loop only sleeps.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    if (done())
        return true;
    const bool hasEvents = QAbstractEventDispatcher::instance() != nullptr;
    QTimer wake;
    if (hasEvents)
        wake.start(5);
    while (!deadline.hasExpired()) {
        if (hasEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            QThread::msleep(5);
        if (done())
            return true;
    }
    return false;
}

// Lets this thread's events run for ms milliseconds, for what should (or
// should not) happen in that time.
inline void letEventsRun(int ms)
{
    waitUntil([] { return false; }, ms);
}
