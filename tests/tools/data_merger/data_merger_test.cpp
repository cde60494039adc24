/*
 * Tests the merging of a folder of YAML texts into one output per language and of JSON files into
 * one configuration, including how conflicts and unreadable sources are reported. Most cases write
 * small sources into a folder under the test's data directory; the last one merges the game's own.
 */
#include "tools/data_merger/data_merger.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

class DataMergerTest : public Testing::EngineTest {
protected:
    void Write(const std::string& name, std::string_view text) {
        Velder::Files::WriteAtomically(Folder() + "/" + name, text);
    }
    std::string Folder() const { return DataDirectory() + "/sources"; }

    // GoogleTest builds a new fixture for each test, so no conflicts carry over from another.
    DataMerger merger;
};

TEST_F(DataMergerTest, TextsOfAllFilesAreSplitByLanguage) {
    Write("a.yaml", "YES: {en: 'Yes', es: Sí}");
    Write("b.yaml", "QUOTE: {en: 'Say \"{0}\"'}");

    const auto files = merger.MergeTexts(Folder());

    EXPECT_THAT(files.at("en"), AllOf(HasSubstr(R"("YES": "Yes")"), HasSubstr(R"("QUOTE": "Say \"{0}\"")")));
    // QUOTE has no Spanish text, and it must stay absent there rather than be filled in from
    // English.
    EXPECT_THAT(files.at("es"), AllOf(HasSubstr("Sí"), Not(HasSubstr("QUOTE"))));
}

TEST_F(DataMergerTest, ConfigurationMergesObjectsAppendsArraysAndReportsConflicts) {
    Write("a.json", R"({"sheet": {"rows": [1], "same": 1, "other": 1}})");
    Write("b.json", R"({"sheet": {"rows": [2], "same": 1, "other": 2}, "more": true})");

    // The rows join in file order, [1] then [2]. An equal value merges silently, while for `other`
    // the first file's 1 stays and the 2 from b.json is reported.
    EXPECT_EQ(merger.MergeConfiguration(Folder()),
              "{\"sheet\":{\"rows\":[1,2],\"same\":1,\"other\":1},\"more\":true}\n");
    EXPECT_THAT(merger.Conflicts(), ElementsAre(AllOf(HasSubstr("b.json"), HasSubstr("/sheet/other"))));
}

TEST_F(DataMergerTest, ADamagedSourceIsNamed) {
    Write("comma.yaml", "A: {en: fine}\nB: {en: Hello, world}");
    Write("cut.json", "{\"a\":");

    EXPECT_THAT([&] { merger.MergeTexts(Folder()); },
                ThrowsMessage<std::runtime_error>(HasSubstr("comma.yaml: line 2")));
    EXPECT_THAT([&] { merger.MergeConfiguration(Folder()); }, ThrowsMessage<std::runtime_error>(HasSubstr("cut.json")));
}

TEST_F(DataMergerTest, TheGamesOwnSourcesDoNotContradictEachOther) {
    const std::string assets = Velder::Application::InstallDirectory() + "/source-assets";

    // Finding Spanish shows that the folder really held texts.
    EXPECT_THAT(merger.MergeTexts(assets + "/texts"), Contains(Key("es")));
    merger.MergeConfiguration(assets + "/config");
    EXPECT_THAT(merger.Conflicts(), IsEmpty());
}

} // namespace
