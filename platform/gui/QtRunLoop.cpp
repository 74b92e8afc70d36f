/*
 * Runs work once, after a delay or when a descriptor becomes readable. Each request gets its own
 * Qt object, listed with its owner in pending_ or watches_ until it fires or cancelPerforms()
 * removes it.
 */
#include "platform/gui/QtRunLoop.h"

#include <QSocketNotifier>
#include <QTimer>

#include <climits>
#include <cmath>

void QtRunLoop::performAfterDelay(double seconds, std::function<void()> work, const void* owner) {
    const double ms = std::ceil(seconds * 1000.0);
    // Written as !(ms > 0) so that NaN also gives 0. Huge delays stop at INT_MAX, since converting
    // a larger double to int is undefined.
    const int interval = !(ms > 0) ? 0 : ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Coarse timers (Qt's default) may fire up to 5% early; work must wait its whole delay.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    pending_.emplace(timer, owner);
    connect(timer, &QTimer::timeout, this, [this, timer, work = std::move(work)] {
        // Unlisted before the work runs, so the work may itself schedule or cancel. The timer is
        // still emitting and its connection holds the work, hence deleteLater().
        pending_.erase(timer);
        timer->deleteLater();
        work();
    });
    timer->start();
}

void QtRunLoop::performWhenReadable(int descriptor, std::function<void()> work, const void* owner) {
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    watches_.emplace(notifier, owner);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, work = std::move(work)] {
        // The notifier would keep firing while unread data remains; switching it off makes the
        // wait single-shot.
        notifier->setEnabled(false);
        watches_.erase(notifier);
        notifier->deleteLater();
        work();
    });
}

void QtRunLoop::cancelPerforms(const void* owner) {
    if (!owner) return;  // unowned work cannot be cancelled
    std::erase_if(watches_, [owner](const auto& watch) {
        if (watch.second != owner) return false;
        // deleteLater() acts only later, so the notifier is silenced at once.
        watch.first->setEnabled(false);
        watch.first->deleteLater();
        return true;
    });
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second == owner) {
            it->first->stop();
            it->first->deleteLater();
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}
