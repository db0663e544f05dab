// The script's command table drives the parser, --help and the README alike.
#include "app/ScriptCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace verdant::test {
namespace {

TEST(ScriptTableTest, TheReadmeListsExactlyTheTablesCommands) {
    std::ifstream file(std::string(VERDANT_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(file) << "README.md not found";
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- script commands: begin -->\n```text\n";
    const std::string end = "```\n<!-- script commands: end -->";
    const size_t from = readme.find(begin);
    const size_t to = readme.find(end);
    // Both markers must be found before the subtraction below, since npos in it would give a
    // meaningless range.
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // The text between the markers starts after the 40 characters of the opening one. With from =
    // 100 and to = 500 it is the 360 characters from 140 on, and it must match the table's list to
    // the last line break.
    const std::string listed = readme.substr(from + begin.size(), to - from - begin.size());
    EXPECT_EQ(listed, ScriptCommandList()) << "put this between the README's markers:\n" << ScriptCommandList();
}

TEST(ScriptTableTest, HelpShowsEveryRowAndTheParserKnowsEveryVerb) {
    const std::string help = ScriptHelp();
    std::set<std::string_view> verbs;
    for (const ScriptVerb& v : ScriptVerbs()) {
        EXPECT_NE(help.find(v.usage), std::string::npos) << v.usage;
        EXPECT_EQ(v.usage.substr(0, v.verb.size()), v.verb) << "a row's usage starts with its verb";
        verbs.insert(v.verb);
        // Whatever the arguments, the table's parser answers for its verb: never "unknown command".
        ScriptCommand command;
        std::string error;
        // The result is ignored on purpose: "?" may well be a bad argument, and another error is
        // fine as long as the verb itself was known.
        ParseScriptLine(std::string(v.verb) + " ?", command, error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << v.verb;
    }
    for (const ScriptQuery& q : ScriptQueries()) {
        EXPECT_NE(help.find(q.usage), std::string::npos) << q.usage;
        ScriptCommand command;
        std::string error;
        // The surplus words may be refused too, but "print wants" would mean that the query's name
        // was not recognised.
        ParseScriptLine("print " + std::string(q.what) + " x y z", command, error);
        EXPECT_EQ(error.find("print wants"), std::string::npos) << q.what << ": " << error;
    }
    ScriptCommand command;
    std::string error;
    // The counter-check: a verb outside the table does give the message the loop looks for.
    EXPECT_FALSE(ParseScriptLine("dance now", command, error));
    EXPECT_EQ(error, "unknown command \"dance\"");
}

}  // namespace
}  // namespace verdant::test
