#pragma once
// A director fixture over the game's own generated master data and rule classes. Tests using it
// skip when the build has not generated res/data/data.
#include "game/app/LoadingSteps.h"
#include "game/app/RuleWiring.h"
#include "tests/app/DirectorFixture.h"

#include <filesystem>
#include <string>
#include <vector>

class ContentFixture : public DirectorFixture
{
  protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        savedPaths_ = FileUtil::getInstance().getSearchPaths();
        std::string res = SABLECREST_RES_DIR;
        if (!std::filesystem::exists(res + "/data/data")) {
            GTEST_SKIP() << "no generated master data in " << res;
        }
        GameContext::getInstance().setMasterData(nullptr);
        FileUtil::getInstance().setSearchPaths({std::filesystem::path(res).parent_path()});
        RuleWiring::install();
    }
    void TearDown() override
    {
        FileUtil::getInstance().setSearchPaths(savedPaths_);
        DirectorFixture::TearDown();
    }

    // Runs the boot's loading steps to their end without a screen (a new game without a save).
    static void boot()
    {
        LoadingSteps steps({});
        for (int frame = 0; frame < 600 && !steps.isFinished(); ++frame) {
            steps.update(1.0f / 60);
        }
        ASSERT_TRUE(steps.isFinished());
    }

  private:
    std::vector<std::string> savedPaths_;
};
