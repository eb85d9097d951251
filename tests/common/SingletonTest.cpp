/*
 * Checks that a singleton registers on creation and unregisters on deletion, and that the release
 * macros null their pointer. Destructors report into one shared counter, whose totals show which
 * of them ran. A Manager left alive would still be registered when the next test starts.
 */
#include <gtest/gtest.h>

#include "IReferenceCounted.h"
#include "SafeDelete.h"
#include "Singleton.h"

namespace
{

int g_deleted = 0;

class Manager : public Singleton<Manager>
{
public:
	virtual ~Manager() { ++g_deleted; }
	int value = 7;
};

class Derived : public Manager
{
public:
	~Derived() override { g_deleted += 10; }
};

TEST(Singleton, FirstAccessCreatesOneInstanceAndDeletionUnregistersIt)
{
	g_deleted = 0;
	EXPECT_EQ(Manager::msSingleton, nullptr);
	Manager* first = Manager::GetSingletonPtr();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(Manager::GetSingletonPtr(), first);
	EXPECT_EQ(first->value, 7);

	SAFE_DELETE(Manager::msSingleton);
	EXPECT_EQ(Manager::msSingleton, nullptr);
	EXPECT_EQ(g_deleted, 1);

	// An instance made explicitly with new registers the same way.
	Manager* made = new Manager();
	EXPECT_EQ(Manager::GetSingletonPtr(), made);
	delete made;
	EXPECT_EQ(Manager::msSingleton, nullptr);
}

TEST(SingletonDeathTest, SecondInstanceOrLostInstanceIsFatal)
{
	// The statement runs in a child process, so the instance it leaks does not stay registered
	// here.
	EXPECT_DEATH(
		{
			Manager::GetSingletonPtr();
			new Manager();
		},
		"Assertion failed: !msSingleton");
	// Clearing the pointer first makes the destructor find no registered instance.
	EXPECT_DEATH(
		{
			Manager* m = Manager::GetSingletonPtr();
			Manager::msSingleton = nullptr;
			delete m;
		},
		"Assertion failed: msSingleton");
}

class Counted : public virtual irr::IReferenceCounted
{
public:
	~Counted() override { ++g_deleted; }
};

TEST(SafeDelete, ReleasesThroughVirtualDestructorsAndClearsPointers)
{
	g_deleted = 0;

	Manager* none = nullptr;
	SAFE_DELETE(none);
	EXPECT_EQ(none, nullptr);
	EXPECT_EQ(g_deleted, 0);

	Manager* derived = new Derived();
	SAFE_DELETE(derived);
	EXPECT_EQ(derived, nullptr);
	// Deleting through the base pointer runs ~Derived (10), then ~Manager (1).
	EXPECT_EQ(g_deleted, 11);
	EXPECT_EQ(Manager::msSingleton, nullptr);

	int* array = new int[4];
	SAFE_DELETE_ARRAY(array);
	EXPECT_EQ(array, nullptr);
	int* noArray = nullptr;
	SAFE_DELETE_ARRAY(noArray);

	Counted* shared = new Counted();
	// The count goes from 1 to 2, so the first drop leaves the object alive and only the second
	// destroys it.
	shared->grab();
	Counted* mine = shared;
	SAFE_DROP(mine);
	EXPECT_EQ(mine, nullptr);
	EXPECT_EQ(shared->getReferenceCount(), 1);
	EXPECT_EQ(g_deleted, 11);
	SAFE_DROP(shared);
	EXPECT_EQ(g_deleted, 12);
	Counted* noObject = nullptr;
	SAFE_DROP(noObject);
}

} // namespace
