#pragma once

#include <QObject>

#include <unordered_map>

#include "platform/foundation/RunLoop.h"

class QSocketNotifier;
class QTimer;

// Delayed work on Qt's event loop: each perform is a single-shot timer, each wait for a
// readable descriptor a socket notifier.
class QtRunLoop : public QObject, public RunLoop {
public:
    void performAfterDelay(double seconds, std::function<void()> work, const void* owner = nullptr) override;
    void performWhenReadable(int descriptor, std::function<void()> work, const void* owner = nullptr) override;
    void cancelPerforms(const void* owner) override;

    size_t pendingCount() const { return pending_.size(); }

private:
    std::unordered_map<QTimer*, const void*> pending_;  // timer → owner
    std::unordered_map<QSocketNotifier*, const void*> watches_;
};
