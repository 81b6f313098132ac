// An object's look: its sprite through the animation, and its optional shape.

#include "Object.h"

#include "ResourceManager.h"
#include "Sprite.h"
#include "WorldFixture.h"

using zktest::WorldTest;

namespace {

class ObjectLookTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_EQ(0, zk::ResourceManager::getInstance().startUp());
        ASSERT_EQ(0, zk::ResourceManager::getInstance().loadSprite(
                         zktest::sourcePath("tests/fixtures/sprites/ship.txt"), "ship"));
    }
    void TearDown() override {
        WorldTest::TearDown();
        zk::ResourceManager::getInstance().shutDown();
    }
};

// Clears every modified flag, as serialization would after writing them all.
class Plain : public zk::Object {
  public:
    void clearModified() {
        for (int i = 0; i < zk::ATTR_COUNT; i++) setModified(static_cast<zk::ObjectAttribute>(i), false);
    }
};

}  // namespace

TEST_F(ObjectLookTest, SetSpriteFitsTheBoxAndKeepsAnimationUnmarked) {
    Plain *p = new Plain;
    p->clearModified();
    ASSERT_EQ(0, p->setSprite("ship"));
    EXPECT_EQ("ship", p->getAnimation().getName());
    EXPECT_EQ(0, p->getAnimation().getIndex());
    // A 3x2 sprite centred on the position.
    EXPECT_EQ(p->getAnimation().getBox(), p->getBox());
    EXPECT_EQ(3, p->getBox().getHorizontal());
    EXPECT_EQ(2, p->getBox().getVertical());
    EXPECT_TRUE(p->isModified(zk::BOX));
    EXPECT_FALSE(p->isModified(zk::ANIMATION));
    // The box is refiled: the object is found where its new box reaches.
    p->setPosition(zk::Vector(10, 10));
    EXPECT_EQ(1, world().objectsAtPosition(zk::Vector(11, 10)).getCount());
}

TEST_F(ObjectLookTest, UnknownSpriteLeavesTheObjectAlone) {
    Plain *p = new Plain;
    zk::Box before = p->getBox();
    EXPECT_EQ(-1, p->setSprite("nothing"));
    EXPECT_EQ(before, p->getBox());
    EXPECT_EQ(nullptr, p->getAnimation().getSprite());
    EXPECT_TRUE(wasLogged("Object::setSprite(): Warning! Sprite 'nothing' not found"));
}

TEST_F(ObjectLookTest, SetAnimationWithAndWithoutTheBox) {
    zk::Animation animation;
    animation.setSprite(zk::ResourceManager::getInstance().getSprite("ship"));
    Plain *p = new Plain;
    p->clearModified();
    zk::Box before = p->getBox();
    p->setAnimation(animation, false);
    EXPECT_TRUE(p->isModified(zk::ANIMATION));
    EXPECT_FALSE(p->isModified(zk::BOX));
    EXPECT_EQ(before, p->getBox());
    p->setAnimation(animation, true);
    EXPECT_TRUE(p->isModified(zk::BOX));
    EXPECT_EQ(animation.getBox(), p->getBox());
    p->setPosition(zk::Vector(20, 5));
    EXPECT_EQ(1, world().objectsAtPosition(zk::Vector(21, 5)).getCount());
}

TEST_F(ObjectLookTest, NewObjectsHaveNoShapeAndShapesAreMarked) {
    Plain *p = new Plain;
    EXPECT_EQ(zk::UNDEFINED_SHAPE, p->getShape().getType());
    p->clearModified();
    zk::Shape square;
    square.setType(zk::SQUARE);
    p->setShape(square);
    EXPECT_EQ(zk::SQUARE, p->getShape().getType());
    EXPECT_TRUE(p->isModified(zk::SHAPE));
    // With no sprite there is nothing to draw, which is no failure.
    EXPECT_EQ(0, zk::Object().draw());
}
