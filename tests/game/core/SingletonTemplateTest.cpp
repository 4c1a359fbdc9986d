// Singletons are made on first use and torn down newest first by the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/SingletonRegistry.h"
#include "game/core/SingletonTemplate.h"

namespace {

std::vector<std::string> gLog;

class Audio : public game::SingletonTemplate<Audio> {
public:
    int id;
    ~Audio() { gLog.push_back("~Audio"); }

private:
    friend class game::SingletonTemplate<Audio>;
    Audio() : id(++made) { gLog.push_back("Audio"); }
    static inline int made = 0;
};

// Reaches Audio from its constructor, so Audio is complete first and must outlive Stage.
class Stage : public game::SingletonTemplate<Stage> {
public:
    ~Stage() { gLog.push_back("~Stage"); }

private:
    friend class game::SingletonTemplate<Stage>;
    Stage() {
        Audio::inst();
        gLog.push_back("Stage");
    }
};

class Ui : public game::SingletonTemplate<Ui> {
public:
    // A destructor that reaches a torn-down service makes a fresh one, which is torn down too.
    ~Ui() {
        gLog.push_back("~Ui");
        Audio::inst();
    }

private:
    friend class game::SingletonTemplate<Ui>;
    Ui() { gLog.push_back("Ui"); }
};

class SingletonTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::SingletonRegistry::DestroyAll();
        gLog.clear();
    }
    void TearDown() override { game::SingletonRegistry::DestroyAll(); }
};

TEST_F(SingletonTemplateTest, CreatedOnFirstUseAndTheSameAfter) {
    EXPECT_FALSE(Audio::HasInstance());
    Audio& first = Audio::inst();
    EXPECT_EQ(&Audio::inst(), &first);
    EXPECT_EQ(gLog, std::vector<std::string>{"Audio"});
}

TEST_F(SingletonTemplateTest, DestroyAllTearsDownInReverseOrderOfCreation) {
    Ui::inst();
    Stage::inst();  // creates Audio inside, so Audio is complete first
    EXPECT_EQ(gLog, (std::vector<std::string>{"Ui", "Audio", "Stage"}));
    gLog.clear();
    game::SingletonRegistry::DestroyAll();
    // Ui's destructor asks for Audio after Audio is gone: the fresh one goes as well.
    EXPECT_EQ(gLog, (std::vector<std::string>{"~Stage", "~Audio", "~Ui", "Audio", "~Audio"}));
    EXPECT_FALSE(Audio::HasInstance());
    EXPECT_EQ(game::SingletonRegistry::Count(), 0u);
}

TEST_F(SingletonTemplateTest, NextUseAfterDestroyAllMakesAFreshInstance) {
    const int before = Audio::inst().id;
    game::SingletonRegistry::DestroyAll();
    EXPECT_EQ(Audio::inst().id, before + 1);
}

}  // namespace
