/*
 * Keeps registrations in a list and calls the matching handlers directly from postNotification.
 * Both removeObserver forms go through removeWhere, which drops entries from the list and also
 * marks them, because a post under way works from its own copy of the list.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, const void* object,
                                     Handler handler) {
    // Calling an empty std::function throws std::bad_function_call, so one is never stored for a
    // later post to trip over.
    if (!handler) return;
    registrations_.push_back(
        std::make_shared<Registration>(Registration{observer, name, object, std::move(handler)}));
}

void NotificationCenter::removeWhere(const std::function<bool(const Registration&)>& matches) {
    // Delivery in progress holds its own references; the mark tells it to skip these.
    std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& registration) {
        if (!matches(*registration)) return false;
        registration->removed = true;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* observer) {
    removeWhere([&](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object) {
    removeWhere([&](const Registration& r) {
        return r.observer == observer && (name.empty() || r.name == name) && (!object || r.object == object);
    });
}

void NotificationCenter::postNotification(const std::string& name, const void* object) {
    Notification notification{name, object};
    // Handlers may add or remove registrations, which would invalidate iterators into
    // registrations_. The copied shared_ptrs also keep a handler alive while it removes itself.
    std::vector<std::shared_ptr<Registration>> receivers;
    for (const std::shared_ptr<Registration>& registration : registrations_)
        if (registration->name == name && (!registration->object || registration->object == object))
            receivers.push_back(registration);
    for (const std::shared_ptr<Registration>& registration : receivers)
        if (!registration->removed) registration->handler(notification);
}
