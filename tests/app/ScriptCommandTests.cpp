// The script's line parser: every command in its good forms, and the bad lines it must refuse.
#include "app/ScriptCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace verdant {
namespace {

using K = ScriptCommand::Kind;

// Checks only that each line is accepted and sorted to the right kind; the values read from the
// lines are checked in the next test. Blank and comment-only lines count as successes of kind
// None, so a script may contain them freely.
TEST(ScriptCommandTest, ReadsEveryCommand) {
    struct Case {
        const char* line;
        K kind;
    };
    // Some rows pin down less obvious leniencies. A trailing comment after the arguments is
    // dropped, and so is the carriage return of a file with Windows line ends. Time may be
    // advanced by a negative amount, though a wait may not be negative. A string may be stored
    // without a value. In a path, Slot[2] carries a rank among same-named siblings, while Slot[x]
    // is accepted too because its brackets hold no number.
    const Case cases[] = {
        {"", K::None},
        {"   \t", K::None},
        {"# a comment", K::None},
        {"   # indented comment", K::None},
        {"wait 2.5", K::Wait},
        {"wait 0 # trailing comment", K::Wait},
        {"frames 10", K::Frames},
        {"key down W", K::KeyDown},
        {"key up leftshift", K::KeyUp},
        {"key press Space", K::KeyPress},
        {"mouse move 10 20.5", K::MouseMove},
        {"mouse down L", K::MouseDown},
        {"mouse up R", K::MouseUp},
        {"click 640 360", K::Click},
        {"wheel -1", K::Wheel},
        {"tap-world 1 0 -2.5", K::TapWorld},
        {"ui-click Canvas/Shop/Buy Button", K::UiClick},
        {"ui-list", K::UiList},
        {"walk-to 3 -4", K::WalkTo},
        {"clock advance 3600", K::ClockAdvance},
        {"clock advance -60", K::ClockAdvance},
        {"restart", K::Restart},
        {"kill\r", K::Kill},
        {"store set-int Coins 100", K::StoreSetInt},
        {"store set-float volume 0.5", K::StoreSetFloat},
        {"store set-string name", K::StoreSetString},
        {"store delete Coins", K::StoreDelete},
        {"print coins", K::Print},
        {"print shop", K::Print},
        {"print shop decor", K::Print},
        {"print store Coins", K::Print},
        {"print outfit", K::Print},
        {"screenshot shot.png", K::Screenshot},
        {"wait-for ui Canvas/Shop/Buy Button", K::WaitFor},
        {"wait-for ripe >= 1 30", K::WaitFor},
        {"ui-click Bar/Slot[2]", K::UiClick},
        {"ui-click Bar/Slot[x]", K::UiClick},
    };
    // The expectations do not stop the loop, so one run reports every broken row, each with its
    // line.
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_TRUE(ParseScriptLine(c.line, command, error)) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
    }
}

TEST(ScriptCommandTest, KeepsTheArguments) {
    // One command object is reused for all the lines, so a value left over from an earlier line
    // would show up in a later check. Each parse is asserted because the checks after it would
    // otherwise read stale fields.
    ScriptCommand c;
    std::string error;
    ASSERT_TRUE(ParseScriptLine("tap-world 1 0 -2.5", c, error));
    EXPECT_EQ(c.point, Vec3(1.0f, 0.0f, -2.5f));
    ASSERT_TRUE(ParseScriptLine("walk-to 3 -4", c, error));
    // walk-to takes only X and Z; they land in the first and third parts of the point and the
    // height is 0.
    EXPECT_EQ(c.point, Vec3(3.0f, 0.0f, -4.0f));
    ASSERT_TRUE(ParseScriptLine("key down leftshift", c, error));
    // Key names match whatever their case, unlike command words: "Wait" is refused in the table
    // further down.
    EXPECT_EQ(c.key, KeyCode::LeftShift);
    ASSERT_TRUE(ParseScriptLine("mouse up R", c, error));
    // The letter becomes a button number, and R is 1.
    EXPECT_EQ(c.button, 1);
    ASSERT_TRUE(ParseScriptLine("store set-int Coins -7", c, error));
    EXPECT_EQ(c.name, "Coins");
    EXPECT_EQ(c.count, -7);
    ASSERT_TRUE(ParseScriptLine("print shop", c, error));
    // Without a further word, shop means the seeds shop, so the text is filled in rather than left
    // empty.
    EXPECT_EQ(c.text, "seeds");

    // The rest of the line is the value, blanks and '#' included; a path may hold blanks.
    ASSERT_TRUE(ParseScriptLine("store set-string motto  grow #1, \"always\"\r", c, error));
    // Just one blank separates the key from the value. The line has two after motto, so the second
    // belongs to the value; the carriage return at the end does not.
    EXPECT_EQ(c.text, " grow #1, \"always\"");
    ASSERT_TRUE(ParseScriptLine("store set-string empty", c, error));
    // The missing value must overwrite the text kept from the line before, not leave it in place.
    EXPECT_EQ(c.text, "");
    ASSERT_TRUE(ParseScriptLine("ui-click  Canvas/Buy Button  ", c, error));
    // Here the outer blanks are trimmed, in contrast to a stored string, while the blank inside
    // the name stays.
    EXPECT_EQ(c.name, "Canvas/Buy Button");

    // wait-for: a ui path with blanks and an optional last number of seconds; a count, OP, N and seconds.
    ASSERT_TRUE(ParseScriptLine("wait-for ui Canvas/Carrot Seed/BuyOne 12.5", c, error));
    EXPECT_EQ(c.name, "ui");
    // The last word is taken off as the time limit because it reads as a number; what remains,
    // inner blank included, is the path.
    EXPECT_EQ(c.text, "Canvas/Carrot Seed/BuyOne");
    EXPECT_EQ(c.number, 12.5);
    ASSERT_TRUE(ParseScriptLine("wait-for ui Canvas/Buy", c, error));
    EXPECT_EQ(c.text, "Canvas/Buy");
    // The 12.5 of the earlier line must not linger when no limit is given.
    EXPECT_EQ(c.number, 60.0) << "the default wait";
    ASSERT_TRUE(ParseScriptLine("wait-for coins != -5 # note", c, error));
    EXPECT_EQ(c.name, "coins");
    EXPECT_EQ(c.text, "!=");
    // For a count, the operator goes into text and the number compared against into target, which
    // may be negative; number holds the time limit in both forms of wait-for.
    EXPECT_EQ(c.target, -5);
    EXPECT_EQ(c.number, 60.0);
}

// Holds the parser to its exact messages, so rewording one, or adding something to a list of
// choices such as that of print, means changing the matching row here.
TEST(ScriptCommandTest, RefusesBadLinesSayingWhy) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Several numbers are well formed but do not fit: 1e39 exceeds the largest float, about
    // 3.4e38; 3000000000 exceeds the largest 32-bit int, 2147483647; and 99999999999999999999
    // exceeds even 64 bits. They get the same message as a malformed argument, as do nan and a
    // number with a unit attached like 1s. Words left over after a complete command are refused
    // too, not ignored. In "wait-for ui A[0] 5" the index is still checked although a time limit
    // follows the path.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"Wait 1", "unknown command \"Wait\""},
        {"wait", "wait wants one number of seconds, 0 or more"},
        {"wait -1", "wait wants one number of seconds, 0 or more"},
        {"wait 1s", "wait wants one number of seconds, 0 or more"},
        {"wait nan", "wait wants one number of seconds, 0 or more"},
        {"wait 1 2", "wait wants one number of seconds, 0 or more"},
        {"frames 1.5", "frames wants one whole number, 0 or more"},
        {"frames -3", "frames wants one whole number, 0 or more"},
        {"key down", "key wants down, up or press and a key name"},
        {"key hold W", "key wants down, up or press, not \"hold\""},
        {"key down Wx", "unknown key \"Wx\""},
        {"mouse move 1", "mouse move wants X and Y in pixels"},
        {"mouse down M", "mouse down wants L or R, not \"M\""},
        {"mouse", "mouse wants move X Y, down L|R or up L|R"},
        {"click 1 two", "click wants X and Y in pixels"},
        {"wheel", "wheel wants one number of steps"},
        {"tap-world 1 2", "tap-world wants X, Y and Z in metres"},
        {"tap-world 1 2 1e39", "tap-world wants X, Y and Z in metres"},
        {"ui-click", "ui-click wants the path of a UI element"},
        {"ui-list all", "ui-list takes no arguments"},
        {"walk-to 1", "walk-to wants X and Z in metres"},
        {"clock advance", "clock wants advance and a number of seconds"},
        {"clock back 5", "clock wants advance and a number of seconds"},
        {"restart now", "restart takes no arguments"},
        {"store set-int Coins", "store set-int wants a key and a whole number"},
        {"store set-int Coins 1.5", "store set-int wants a key and a whole number"},
        {"store set-int Coins 3000000000", "store set-int wants a key and a whole number"},
        {"store set-float volume loud", "store set-float wants a key and a number"},
        {"store set-string", "store set-string wants a key and a value"},
        {"store delete", "store delete wants one key"},
        {"store get Coins", "store wants set-int, set-float, set-string or delete"},
        {"print", "print wants what to print"},
        {"print money", "print wants coins, inventory, selected, garden, shop [seeds|tools|decor], plots, obstacles, player, log, bots, sky, stats, tutorial, settings, ads, outfit or store KEY, not \"money\""},
        {"print coins now", "print coins takes nothing more"},
        {"print outfit now", "print outfit takes nothing more"},
        {"print shop hats", "print shop wants seeds, tools or decor, not \"hats\""},
        {"print store", "print store wants one key"},
        {"screenshot", "screenshot wants one file name"},
        // Ranks of same-named siblings count from 1 and must fit; none may abort the run.
        {"ui-click A[0]/B", "the index in \"A[0]\" is out of range: same-named siblings count from 1"},
        {"ui-click A[99999999999]/B", "the index in \"A[99999999999]\" is out of range: same-named siblings count from 1"},
        {"ui-click A/B[00]", "the index in \"B[00]\" is out of range: same-named siblings count from 1"},
        {"wait-for ui A[0] 5", "the index in \"A[0]\" is out of range: same-named siblings count from 1"},
        {"wait-for", "wait-for wants ui PATH [S] or a query, OP and a number [S]"},
        {"wait-for ui", "wait-for ui wants the path of a UI element"},
        {"wait-for money > 1", "wait-for waits on ui, coins, inventory, seeds, fruits, ripe or plants, not \"money\""},
        {"wait-for coins", "wait-for coins wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds"},
        {"wait-for coins => 1", "wait-for coins wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds"},
        {"wait-for coins > 1.5", "wait-for coins wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds"},
        {"wait-for coins > 99999999999999999999", "wait-for coins wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds"},
        {"wait-for coins > 1 -3", "wait-for coins wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds"},
        {"wait-for coins > 1 2 3", "wait-for coins wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds"},
        {"ads fail-loads maybe", "ads wants fail-loads on or off"},
        {"ads fail-shows on", "ads wants fail-loads on or off"},
    };
    for (const Case& c : cases) {
        // A fresh command and an empty error for each row, so that no message from the row before
        // can satisfy the comparison.
        ScriptCommand command;
        std::string error;
        EXPECT_FALSE(ParseScriptLine(c.line, command, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

}  // namespace
}  // namespace verdant
