/*
 * Archives containers of shared objects and reads them back within the same process. An archive
 * holds numbers written as texts, not the objects; reading looks the numbers up in the shared
 * ObjectRegistry, so a member comes back as the very same object, and only while something still
 * keeps it alive. Numbers that lead to no live object of the right type are left out of the
 * result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "utilities/QVRefArcContainer.h"

namespace {

struct Member {
    explicit Member(std::string name) : name(std::move(name)) {}
    std::string name;
};

std::vector<std::string> names(const QVRefArcContainer<Member>& container) {
    std::vector<std::string> result;
    for (const auto& member : container.allObjects()) result.push_back(member->name);
    return result;
}

Data archived(const QVRefArcContainer<Member>& container) {
    Archiver archiver;
    container.encodeWithCoder(archiver);
    return archiver.archivedData();
}

// Null means either that no unarchiver could be made from the data or that the container refused
// its content.
std::unique_ptr<QVRefArcContainer<Member>> unarchived(const Data& data) {
    auto unarchiver = Unarchiver::initForReadingWithData(data);
    return unarchiver ? QVRefArcContainer<Member>::initWithCoder(*unarchiver) : nullptr;
}

TEST(RefArcContainer, ReadsBackTheSameLiveMembers) {
    auto a = std::make_shared<Member>("a");
    auto b = std::make_shared<Member>("b");
    QVRefArcContainer<Member> container;
    container.addObject(a);
    // Adding drops the null but keeps the second a, so order and duplicates survive the round
    // trip.
    container.addObjectsFromArray({b, a, nullptr});
    EXPECT_EQ(names(container), (std::vector<std::string>{"a", "b", "a"}));

    auto restored = unarchived(archived(container));
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->allObjects().size(), 3u);
    EXPECT_EQ(restored->allObjects()[0], a);
    EXPECT_EQ(restored->allObjects()[1], b);
    EXPECT_EQ(restored->allObjects()[2], a);
}

TEST(RefArcContainer, SkipsMembersThatAreGone) {
    auto kept = std::make_shared<Member>("kept");
    Data data;
    {
        // The container must be destroyed before the archive is read, so that after this block
        // only `kept` still has an owner.
        QVRefArcContainer<Member> container;
        container.addObjectsFromArray({std::make_shared<Member>("gone"), kept});
        data = archived(container);
    }
    auto restored = unarchived(data);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(names(*restored), (std::vector<std::string>{"kept"}));
}

TEST(RefArcContainer, ForeignNumbersNameNothing) {
    auto member = std::make_shared<Member>("member");
    // An address-looking number, junk, the number of an object of another type.
    auto other = std::make_shared<int>(5);
    // Both objects stay alive through the lookup, so the empty result comes from refused numbers
    // and types, not from dead objects.
    const std::string otherNumber = std::to_string(ObjectRegistry::shared().numberFor(other));
    Archiver archiver;
    archiver.encodeArray(std::vector<std::string>{
        std::to_string(reinterpret_cast<uintptr_t>(member.get())), "-1", "12abc", "", otherNumber,
        "99999999999999999999999", "0"});
    auto restored = unarchived(archiver.archivedData());
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->allObjects().empty());
}

TEST(ObjectRegistry, NumbersStayWhileObjectsLiveAndAreNeverReused) {
    ObjectRegistry& registry = ObjectRegistry::shared();
    auto live = std::make_shared<Member>("live");
    const uint64_t liveNumber = registry.numberFor(live);
    std::vector<uint64_t> deadNumbers;
    // Each temporary dies at the end of its statement. A later one may get the same address, which
    // must not bring an old number back to life.
    for (int i = 0; i < 300; ++i)  // enough to make the registry forget the dead ones
        deadNumbers.push_back(registry.numberFor(std::make_shared<Member>("temporary")));
    EXPECT_EQ(registry.numberFor(live), liveNumber);
    EXPECT_EQ(registry.objectFor<Member>(liveNumber), live);
    EXPECT_EQ(registry.objectFor<int>(liveNumber), nullptr);
    for (uint64_t number : deadNumbers) EXPECT_EQ(registry.objectFor<Member>(number), nullptr);
    EXPECT_GT(registry.numberFor(std::make_shared<Member>("new")), deadNumbers.back());
}

TEST(RefArcContainer, AnArchiveWithoutTextsReadsAsNothing) {
    Archiver archiver;
    // A well-formed archive holding an int instead of an array of texts fails as a whole, while a
    // single text that names nothing is merely skipped.
    archiver.encodeInt(7);
    EXPECT_EQ(unarchived(archiver.archivedData()), nullptr);
}

}  // namespace
