// Saves held to the end of a frame: each file's latest write, once, in the order the files
// were first saved; nothing held outside a hold; nested holds write at the outermost end.
#include "engine/platform/save_hold.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SaveHold;

TEST(SaveHold, EachFilesLatestWriteRunsOnceWhenTheOutermostHoldEnds) {
    std::vector<std::string> written;
    auto write = [&written](std::string what) { return [&written, what] { written.push_back(what); }; };
    SaveHold::WriteOrHold("prefs.json", write("prefs before any hold"));
    EXPECT_EQ(written, std::vector<std::string>{"prefs before any hold"});
    EXPECT_FALSE(SaveHold::Holding());
    written.clear();
    {
        const SaveHold frame;
        SaveHold::WriteOrHold("prefs.json", write("prefs 1"));
        SaveHold::WriteOrHold("GD/RV.dat", write("record 1"));
        {
            const SaveHold nested;
            SaveHold::WriteOrHold("prefs.json", write("prefs 2"));
        }
        EXPECT_TRUE(SaveHold::Holding());
        EXPECT_TRUE(written.empty()) << "written before the outermost hold ended";
        SaveHold::WriteOrHold("GD/RV.dat", write("record 2"));
    }
    EXPECT_FALSE(SaveHold::Holding());
    EXPECT_EQ(written, (std::vector<std::string>{"prefs 2", "record 2"}));
    written.clear();
    { const SaveHold idle; }
    EXPECT_TRUE(written.empty());
}

// A held write that saves again (a failed save's report, one file's write saving another)
// is not lost: the hold is over by then, so it goes straight through.
TEST(SaveHold, AHeldWriteThatSavesAgainWritesAtOnce) {
    std::vector<std::string> written;
    {
        const SaveHold frame;
        SaveHold::WriteOrHold("a", [&written] {
            written.push_back("a");
            SaveHold::WriteOrHold("b", [&written] { written.push_back("b"); });
        });
    }
    EXPECT_EQ(written, (std::vector<std::string>{"a", "b"}));
}
