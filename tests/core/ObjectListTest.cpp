/*
 * Checks how an object list grows, removes, copies, joins and clears, and how its iterator behaves
 * at the end of a list. The tests fill lists with made-up addresses, and several read them back
 * through the iterator into a vector, so a broken iterator fails the list tests too.
 */
#include "ObjectList.h"
#include "ObjectListIterator.h"

#include <gtest/gtest.h>

#include <vector>

using zk::Object;
using zk::ObjectList;
using zk::ObjectListIterator;

namespace {

// The list never dereferences its pointers, so any distinct addresses will do.
Object *fake(int i) {
    // Static, so the same i gives the same address on each call, which the comparisons rely on; i
    // must stay within 0 to 63.
    static char storage[64];
    return reinterpret_cast<Object *>(&storage[i]);
}

std::vector<Object *> contents(const ObjectList &list) {
    std::vector<Object *> out;
    ObjectListIterator li(&list);
    for (li.first(); !li.isDone(); li.next()) out.push_back(li.currentObject());
    return out;
}

}  // namespace

TEST(ObjectList, GrowsByDoublingAndKeepsOrder) {
    ObjectList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(0, list.insert(fake(1)));
    EXPECT_TRUE(list.isFull());  // capacity 1
    EXPECT_EQ(0, list.insert(fake(2)));
    EXPECT_TRUE(list.isFull());  // capacity 2
    EXPECT_EQ(0, list.insert(fake(3)));
    EXPECT_FALSE(list.isFull());  // capacity 4
    EXPECT_EQ(3, list.getCount());

    // Removal closes the gap in order: 1, 2, 3 becomes 1, 3. The repeated remove and the null
    // insert both fail, so the count stays 2.
    EXPECT_EQ(0, list.remove(fake(2)));
    EXPECT_EQ((std::vector<Object *>{fake(1), fake(3)}), contents(list));
    EXPECT_EQ(-1, list.remove(fake(2)));
    EXPECT_EQ(-1, list.insert(nullptr));
    EXPECT_EQ(2, list.getCount());
}

TEST(ObjectList, DuplicatesAndFirstOccurrenceRemoval) {
    ObjectList list;
    list.insert(fake(1));
    list.insert(fake(2));
    list.insert(fake(1));
    EXPECT_EQ(0, list.remove(fake(1)));
    EXPECT_EQ((std::vector<Object *>{fake(2), fake(1)}), contents(list));
}

TEST(ObjectList, CopiesShareObjectsNotStorage) {
    ObjectList a;
    for (int i = 0; i < 5; i++) a.insert(fake(i));
    ObjectList b(a);
    EXPECT_EQ(a, b);
    b.remove(fake(0));
    EXPECT_EQ(5, a.getCount());
    EXPECT_NE(a, b);

    ObjectList c;
    c = a;
    EXPECT_EQ(a, c);
    c = c;  // self-assignment leaves it alone
    EXPECT_EQ(a, c);

    // Joining keeps duplicates: the five of a, then the four left in b, make 9.
    ObjectList sum = a + b;
    EXPECT_EQ(9, sum.getCount());
    std::vector<Object *> expected = contents(a);
    for (Object *p : contents(b)) expected.push_back(p);
    EXPECT_EQ(expected, contents(sum));
}

TEST(ObjectList, ClearKeepsStorage) {
    ObjectList list;
    for (int i = 0; i < 4; i++) list.insert(fake(i));
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isFull());
    EXPECT_EQ(ObjectList(), list);
}

TEST(ObjectListIterator, EmptyListAndEnd) {
    ObjectList list;
    ObjectListIterator li(&list);
    EXPECT_TRUE(li.isDone());
    EXPECT_EQ(nullptr, li.currentObject());
    li.next();
    EXPECT_TRUE(li.isDone());

    list.insert(fake(1));
    // The iterator was made while the list was empty, so it is rewound before it reads the new
    // element.
    li.first();
    EXPECT_EQ(fake(1), li.currentObject());
    li.next();
    li.next();
    EXPECT_TRUE(li.isDone());
    EXPECT_EQ(nullptr, li.currentObject());

    ObjectList other;
    other.insert(fake(7));
    // No first() follows: setList alone must put the iterator on the new list's first element.
    li.setList(&other);
    EXPECT_EQ(fake(7), li.currentObject());
}
