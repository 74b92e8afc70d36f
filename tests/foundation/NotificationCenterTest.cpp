/*
 * Posts notifications to handlers that append to a list of calls, then compares that list with the
 * expected order. Registrations are told apart by observer address, name and object, where a null
 * object at registration means any object. The later tests change the registrations or post again
 * while a delivery is running.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Observers and objects are identities only; these give distinct addresses.
struct Token {
    char unused = 0;
};

}  // namespace

TEST(NotificationCenter, DeliversInRegistrationOrderAndFiltersByNameAndObject) {
    NotificationCenter center;
    Token a, b, c, document, other;
    std::vector<std::string> calls;
    // Builds a handler that notes "who:name", with ":none" added when no object was posted. It
    // captures who by value, since the parameter is gone once record returns.
    auto record = [&](const char* who) {
        return [&calls, who](const Notification& n) {
            calls.push_back(std::string(who) + ":" + n.name + (n.object ? "" : ":none"));
        };
    };
    center.addObserver(&c, "ContextSwitch", nullptr, record("c"));
    // The one registration here bound to an object; the others pass null and hear posts about any
    // object.
    center.addObserver(&a, "ContextSwitch", &document, record("a"));
    center.addObserver(&b, "DocScrolled", nullptr, record("b"));
    center.addObserver(&b, "ContextSwitch", nullptr, record("b"));

    center.postNotification("ContextSwitch", &document);
    center.postNotification("ContextSwitch", &other);
    center.postNotification("ContextSwitch", nullptr);
    center.postNotification("InspectorChanged", &document);
    // The post about document reaches c, a and b. The posts about other and about no object both
    // skip a, and InspectorChanged has no observer, so 3 + 2 + 2 calls remain.
    EXPECT_EQ(calls, (std::vector<std::string>{"c:ContextSwitch", "a:ContextSwitch", "b:ContextSwitch",
                                               "c:ContextSwitch", "b:ContextSwitch", "c:ContextSwitch:none",
                                               "b:ContextSwitch:none"}));
}

TEST(NotificationCenter, RemovesOneRegistrationOrAllOfAnObserver) {
    NotificationCenter center;
    Token a, b, document;
    std::vector<std::string> calls;
    // Makes four registrations: under each name, a listens for any object and b for document.
    for (const char* name : {"ContextSwitch", "DocScrolled"}) {
        center.addObserver(&a, name, nullptr, [&calls, name](const Notification&) {
            calls.push_back(std::string("a ") + name);
        });
        center.addObserver(&b, name, &document, [&calls, name](const Notification&) {
            calls.push_back(std::string("b ") + name);
        });
    }
    // Takes away one of b's two registrations; the one for DocScrolled must stay.
    center.removeObserver(&b, "ContextSwitch", &document);
    center.removeObserver(&a, "DocScrolled", &document);  // a registered for every object: no match
    center.postNotification("ContextSwitch", &document);
    center.postNotification("DocScrolled", &document);
    EXPECT_EQ(calls, (std::vector<std::string>{"a ContextSwitch", "a DocScrolled", "b DocScrolled"}));

    calls.clear();
    // Without a name or object, both of a's registrations go at once.
    center.removeObserver(&a);
    center.postNotification("ContextSwitch", &document);
    center.postNotification("DocScrolled", &document);
    EXPECT_EQ(calls, (std::vector<std::string>{"b DocScrolled"}));
}

TEST(NotificationCenter, ChangesDuringDeliveryAreSafe) {
    NotificationCenter center;
    Token first, second, third, late;
    std::vector<std::string> calls;
    // The first observer removes itself and the third; the second adds a late observer.
    center.addObserver(&first, "ContextSwitch", nullptr, [&](const Notification&) {
        // This handler's own registration is removed while it is still running.
        calls.push_back("first");
        center.removeObserver(&first);
        center.removeObserver(&third);
    });
    center.addObserver(&second, "ContextSwitch", nullptr, [&](const Notification&) {
        calls.push_back("second");
        center.addObserver(&late, "ContextSwitch", nullptr,
                           [&](const Notification&) { calls.push_back("late"); });
    });
    center.addObserver(&third, "ContextSwitch", nullptr,
                       [&](const Notification&) { calls.push_back("third"); });

    center.postNotification("ContextSwitch", nullptr);
    // The third was removed before its turn, so it is not called. The late one joined during the
    // delivery and has to wait for the next post.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // If second stayed, it would run again and register late once more.
    center.removeObserver(&second);
    center.postNotification("ContextSwitch", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(NotificationCenter, AnObserverMayPostFromItsHandler) {
    NotificationCenter center;
    Token a, b;
    std::vector<std::string> calls;
    center.addObserver(&a, "ContextSwitch", nullptr, [&](const Notification& n) {
        calls.push_back("a:" + n.name);
        // The nested post is delivered before this handler returns, so b removes a while a's
        // handler is still running.
        center.postNotification("InspectorChanged", nullptr);
    });
    center.addObserver(&b, "InspectorChanged", nullptr, [&](const Notification& n) {
        calls.push_back("b:" + n.name);
        center.removeObserver(&a);
    });
    center.postNotification("ContextSwitch", nullptr);
    center.postNotification("ContextSwitch", nullptr);
    // The second ContextSwitch finds no observer, hence a single pair of calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:ContextSwitch", "b:InspectorChanged"}));
}
