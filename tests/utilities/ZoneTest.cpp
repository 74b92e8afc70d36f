/*
 * Places objects in memory zones and checks who may release them and in what order. The first
 * object allocated in a zone owns it: recycling the zone with that object destroys the zone's
 * objects, the latest first, while any other object is refused and changes nothing. Allocation
 * takes the caller's zone pointer and fills it in when it is null, so a run of calls with one
 * variable shares one zone. Destructors note their names in a log, which is how the tests see what
 * was destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities/QVZone.h"

namespace {

// Notes its name in a shared log when destroyed.
struct Tracked {
    Tracked(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    ~Tracked() { log->push_back(name); }
    // Not owned: the destructor writes through it, so the log has to outlive the zone.
    std::vector<std::string>* log;
    std::string name;
};

TEST(Zone, ObjectsAreFreedTogetherWhenTheFirstGoes) {
    std::vector<std::string> destroyed;
    QVZone* zone = nullptr;
    // The null pointer makes this call create a zone and store it in `zone`; the calls below find
    // it set and add to the same zone.
    Tracked* first = allocWithDedicatedZone<Tracked>(zone, &destroyed, "first");
    ASSERT_NE(zone, nullptr);
    QVZone* sameZone = zone;
    Tracked* second = allocWithDedicatedZone<Tracked>(zone, &destroyed, "second");
    allocWithDedicatedZone<Tracked>(zone, &destroyed, "third");
    EXPECT_EQ(zone, sameZone);
    EXPECT_EQ(zone->firstObject(), first);

    EXPECT_FALSE(QVRecycleZoneCreatedForObject(zone, second));
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(second->name, "second");  // still alive

    EXPECT_TRUE(QVRecycleZoneCreatedForObject(zone, first));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_FALSE(QVRecycleZoneCreatedForObject(zone, first));  // already recycled
}

TEST(Zone, ZonesAreIndependent) {
    std::vector<std::string> destroyed;
    QVZone* one = nullptr;
    QVZone* two = nullptr;
    Tracked* a = allocWithDedicatedZone<Tracked>(one, &destroyed, "a");
    Tracked* b = allocWithDedicatedZone<Tracked>(two, &destroyed, "b");
    EXPECT_NE(one, two);
    // b is a first object, but of the other zone, so it cannot recycle this one.
    EXPECT_FALSE(QVRecycleZoneCreatedForObject(one, b));
    EXPECT_TRUE(QVRecycleZoneCreatedForObject(two, b));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(QVRecycleZoneCreatedForObject(one, a));
    EXPECT_FALSE(QVRecycleZoneCreatedForObject(nullptr, a));
}

// Owns a second zone and recycles it when it goes.
struct Owner {
    explicit Owner(std::vector<std::string>* log) {
        inner = allocWithDedicatedZone<Tracked>(innerZone, log, "inner");
    }
    // Runs while the outer zone is being recycled, so recycling is entered again before the outer
    // call has finished.
    ~Owner() { QVRecycleZoneCreatedForObject(innerZone, inner); }
    // Set before the constructor body runs, so the allocation there finds null and makes a zone of
    // its own.
    QVZone* innerZone = nullptr;
    Tracked* inner;
};

TEST(Zone, DestructorsMayRecycleOtherZones) {
    std::vector<std::string> destroyed;
    QVZone* zone = nullptr;
    Owner* owner = allocWithDedicatedZone<Owner>(zone, &destroyed);
    EXPECT_TRUE(QVRecycleZoneCreatedForObject(zone, owner));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"inner"}));
}

TEST(Zone, GrowsPastItsFirstPageAndAligns) {
    // The alignment rounds the size up from 200 to 256 bytes, so the 500 blocks take 128000 bytes.
    struct alignas(64) Block {
        uint8_t bytes[200];
    };
    QVZone* zone = nullptr;
    Block* first = allocWithDedicatedZone<Block>(zone);
    std::vector<Block*> blocks{first};
    for (int i = 1; i < 500; ++i) blocks.push_back(allocWithDedicatedZone<Block>(zone));
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 64, 0u);
        blocks[i]->bytes[0] = static_cast<uint8_t>(i);
        blocks[i]->bytes[199] = static_cast<uint8_t>(i);
    }
    // Read after all blocks were written, so a block overlapping an earlier one could have changed
    // its mark. Marks repeat every 256 blocks: block 300 carries 44.
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i]->bytes[199], static_cast<uint8_t>(i));
    EXPECT_TRUE(QVRecycleZoneCreatedForObject(zone, first));
}

// Makes a part of itself in its own zone while it is being constructed.
struct Assembly {
    Assembly(QVZone* zone, std::vector<std::string>* log) {
        part = allocWithDedicatedZone<Tracked>(zone, log, "part");
    }
    Tracked* part;
};

TEST(Zone, TheFirstObjectAllocatedOwnsTheZoneEvenIfItsConstructorAllocates) {
    std::vector<std::string> destroyed;
    QVZone* zone = QVZone::create();
    // The zone is passed twice, as the place to allocate in and as the constructor's argument. The
    // part is finished before the assembly is, but ownership goes by who was allocated first.
    Assembly* assembly = allocWithDedicatedZone<Assembly>(zone, zone, &destroyed);
    EXPECT_EQ(zone->firstObject(), assembly);
    EXPECT_FALSE(QVRecycleZoneCreatedForObject(zone, assembly->part));
    EXPECT_TRUE(QVRecycleZoneCreatedForObject(zone, assembly));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"part"}));
}

struct Refused {
    Refused() { throw std::runtime_error("refused"); }
};

TEST(Zone, AnObjectWhoseConstructorThrowsDoesNotOwnTheZone) {
    std::vector<std::string> destroyed;
    QVZone* zone = QVZone::create();
    EXPECT_THROW(allocWithDedicatedZone<Refused>(zone), std::runtime_error);
    // The failed allocation left the zone usable and without an owner, so this object counts as
    // its first.
    Tracked* owner = allocWithDedicatedZone<Tracked>(zone, &destroyed, "owner");
    EXPECT_TRUE(QVRecycleZoneCreatedForObject(zone, owner));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"owner"}));
}

}  // namespace
