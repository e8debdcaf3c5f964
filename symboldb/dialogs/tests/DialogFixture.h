/*
 * fixtureSpec builds the sample in memory, and SetUp writes it to a scratch folder, fills the
 * process-wide class table and opens a manager on it. Tests derive from the fixture and work
 * through manager. TearDown undoes this in reverse, so one test's registry values and class
 * registrations don't reach the next.
 */
#pragma once
// A small installed database for the dialogs' tests: three categories, names
// in Dutch and English, pictures, one concept in all three categories, one
// with two synonyms and one whose stored picture is damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/RegKey.h"
#include "samples/symboldb/SymbolSamples.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/pictures/ImgDB.h"
#include "symboldb/kinds/texts/TextDB.h"

namespace vesk::glarvin::testing {

enum FixtureCode : std::int32_t {
    ccAppel = 1,
    ccPeer = 2,
    ccHond = 3,  // two synonyms: hond, waf
    ccKat = 4,   // in all three categories
    ccKatapult = 5,
    ccKapot = 6,  // damaged picture
    ccBoom = 7,
};

inline samples::SampleSpec fixtureSpec()
{
    samples::SampleSpec sample;
    sample.categories = {{"1", "Eten", "Food"}, {"2", "Dieren", "Animals"}, {"3", "Spelen", "Play"}};
    // Returns a pointer into the vector, good only until the next add may move the elements; the
    // damaged entry uses it at once.
    auto add = [&sample](std::int32_t cc, std::vector<std::string> nl, std::vector<std::string> en,
                           std::vector<std::string> cats) {
        samples::SampleConcept c;
        c.cc = cc;
        c.dutch = std::move(nl);
        c.english = std::move(en);
        c.categories = std::move(cats);
        // The code doubles as the shape number, so each concept gets its own.
        c.shape = static_cast<int>(cc);
        c.colour = 0xC04020;
        sample.concepts.push_back(c);
        return &sample.concepts.back();
    };
    add(ccAppel, {"appel"}, {"apple"}, {"1"});
    add(ccPeer, {"peer"}, {"pear"}, {"1"});
    add(ccHond, {"hond", "waf"}, {"dog", "doggy"}, {"2"});
    add(ccKat, {"kat"}, {"cat"}, {"1", "2", "3"});
    add(ccKatapult, {"katapult"}, {"catapult"}, {"3"});
    add(ccKapot, {"kapot"}, {"broken"}, {"3"})->broken = true;
    add(ccBoom, {"boom"}, {"tree"}, {"3"});
    return sample;
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        std::string error;
        ASSERT_TRUE(samples::WriteSymbolDatabases(dir.path(), fixtureSpec(), error)) << error;
        // The class table outlives a single test, so it is emptied before the classes are
        // registered again.
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        RegisterNamesDB();
        RegisterTextDB();
        RegisterImgDB();
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        manager = std::make_unique<TDBManager>(*ini);
        manager->Initialize("", 0, true);
        manager->SetLanguage(0x13);
    }
    // Also runs when the assertion in SetUp fails; manager is then still null and reset does
    // nothing.
    void TearDown() override
    {
        // The manager goes first, while the classes of its databases are still registered.
        manager.reset();
        ClearDatabaseClasses();
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }

    ScriptedMessageBoxes boxes;
    // Declared before ini and manager, so it is destroyed after them.
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;
};

}  // namespace vesk::glarvin::testing
