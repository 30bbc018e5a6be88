// What enigmo2's arguments ask for: the first decisive argument wins, files
// follow "--check", Qt's own options are let through.
#include "core/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using enigmo::CommandLineChoice;
using Action = CommandLineChoice::Action;

TEST(CommandLine, FirstDecisiveArgumentWins)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> files;
        std::string unknown;
    };
    const Case cases[] = {
        {{}, Action::Play, {}, {}},
        {{"-platform", "offscreen"}, Action::Play, {}, {}},
        {{"-h", "--check", "a.enq"}, Action::Help, {}, {}},
        {{"--version", "--inconnue"}, Action::Version, {}, {}},
        {{"--inconnue", "--help"}, Action::UnknownOption, {}, "--inconnue"},
        {{"--"}, Action::UnknownOption, {}, "--"},
        {{"--check"}, Action::CheckWithoutFile, {}, {}},
        // After "--check" every argument is a file, options included.
        {{"-style", "x", "--check", "a.enq", "--help", "b c.enq"},
         Action::Check,
         {"a.enq", "--help", "b c.enq"},
         {}},
    };
    for (const Case &c : cases) {
        const CommandLineChoice choice = enigmo::ReadCommandLine(c.arguments);
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments.front());
        EXPECT_EQ(choice.action, c.action);
        EXPECT_EQ(choice.files, c.files);
        EXPECT_EQ(choice.unknownOption, c.unknown);
    }
}
