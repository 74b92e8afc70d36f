#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Notification {
    std::string name;
    const void* object = nullptr;
};

// Delivers named notifications to the observers registered for them, synchronously and in the
// order of registration. Observers and objects are identities only; the centre never touches
// what they point to.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    using Handler = std::function<void(const Notification&)>;

    // object == nullptr: every object
    void addObserver(const void* observer, const std::string& name, const void* object, Handler handler);
    void removeObserver(const void* observer);  // all its registrations
    // An empty name stands for every name, object == nullptr for every object.
    void removeObserver(const void* observer, const std::string& name, const void* object);
    // A registration removed while a notification is being delivered is not called any more,
    // also for that notification; one added meanwhile is first called for the next post.
    void postNotification(const std::string& name, const void* object);

private:
    struct Registration {
        const void* observer;
        std::string name;
        const void* object;
        Handler handler;
        bool removed = false;
    };
    void removeWhere(const std::function<bool(const Registration&)>& matches);

    std::vector<std::shared_ptr<Registration>> registrations_;
};
