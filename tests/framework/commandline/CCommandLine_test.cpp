/*
 * Tests how a command line is split into parameters, searched, edited and rebuilt. A case sets the
 * line from one text or from an argument array, then compares the parameter list, a looked-up
 * value or the text from GetCmdLine. Parameter files are written to a scratch folder, and length
 * limits are watched by counting captured warnings.
 */
#include "commandline/CCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScratchDir.h"
#include "SpewCapture.h"

namespace {

std::vector<std::string> Parms(const CCommandLine& cl) {
    std::vector<std::string> out;
    for (int i = 0; i < cl.ParmCount(); ++i) {
        out.push_back(cl.GetParm(i));
    }
    return out;
}

// A parameter file in a fresh temporary folder.
class ParameterFile {
public:
    explicit ParameterFile(const std::string& contents) : m_path(m_dir.Write("parms.txt", contents)) {}
    const std::string& Path() const { return m_path; }

private:
    // Must stay declared before m_path: members are built in declaration order, and m_path comes
    // from writing into this folder.
    testsupport::ScratchDir m_dir;
    std::string m_path;
};

}  // namespace

TEST(CommandLine, ParsesWordsAndQuotedParameters) {
    CCommandLine cl;
    EXPECT_EQ(cl.GetCmdLine(), nullptr);
    EXPECT_EQ(cl.ParmCount(), 0);

    cl.CreateCmdLine("  prog -game a \"b c\" -x");
    EXPECT_EQ(Parms(cl), (std::vector<std::string>{"prog", "-game", "a", "b c", "-x"}));
    // The look-up ignores case and gives an index, so 0 is free to mean "not found".
    EXPECT_EQ(cl.FindParm("-GAME"), 1);
    EXPECT_EQ(cl.FindParm("prog"), 0);  // parameter 0 is the program, never a match
    EXPECT_EQ(cl.FindParm("-none"), 0);
    EXPECT_STREQ(cl.ParmValue("-game"), "a");
    EXPECT_STREQ(cl.ParmValue("-x", "dflt"), "dflt");
    EXPECT_STREQ(cl.ParmValue("-none", "dflt"), "dflt");
    EXPECT_STREQ(cl.GetParm(-1), "");
    EXPECT_STREQ(cl.GetParm(99), "");

    // Without a closing quote the parameter runs to the end of the text and keeps its trailing tab
    // and blanks. An empty pair of quotes still counts as a parameter.
    cl.CreateCmdLine("p \"unclosed quote runs on\t  ");
    EXPECT_EQ(Parms(cl), (std::vector<std::string>{"p", "unclosed quote runs on\t  "}));
    cl.CreateCmdLine("p \"\" x");
    EXPECT_EQ(Parms(cl), (std::vector<std::string>{"p", "", "x"}));
}

TEST(CommandLine, ValuesStopAtSwitches) {
    CCommandLine cl;
    cl.CreateCmdLine("prog -n 12 -f 2.5 -m +map dm1 -neg -7 -big 99999999999");
    // The look-ups pass -1 as the default, so -1 in a row means that no value was taken.
    // 99999999999 is beyond the int range and reads as 2147483647, while the float form keeps its
    // magnitude.
    struct Case {
        const char* name;
        int intValue;
        float floatValue;
    } cases[] = {
        {"-n", 12, 12.0f},      {"-f", 2, 2.5f},
        {"-m", -1, -1.0f},                            // "+map" is a switch
        {"+map", 0, 0.0f},      {"-neg", -1, -1.0f},  // "dm1" reads as 0; "-7" is a switch
        {"-absent", -1, -1.0f}, {"-big", 2147483647, 99999999999.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cl.ParmValue(c.name, -1), c.intValue) << c.name;
        EXPECT_FLOAT_EQ(cl.ParmValue(c.name, -1.0f), c.floatValue) << c.name;
    }
    EXPECT_STREQ(cl.ParmValue("-m", "dflt"), "dflt");
    EXPECT_STREQ(cl.ParmValue("+map", "dflt"), "dm1");
}

TEST(CommandLine, CheckParmMatchesSubstringsAndReadsTheWordAfterABlank) {
    CCommandLine cl;
    // Starting from a non-null pointer shows that CheckParm resets it to null even when there is
    // no line to search.
    const char* value = "untouched";
    EXPECT_EQ(cl.CheckParm("-game", &value), nullptr);
    EXPECT_EQ(value, nullptr);

    cl.CreateCmdLine("prog -gamedir mods -last");
    // Results are pointers into this text: "prog " takes 5 characters, "-gamedir " 9 and "mods "
    // 5, so the words start at 5, 14 and 19.
    const char* line = cl.GetCmdLine();
    // The match is "-game" inside "-gamedir": no blank follows it, so there is no value.
    value = "untouched";
    EXPECT_EQ(cl.CheckParm("-game", &value), line + 5);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(cl.CheckParm("-gamedir", &value), line + 5);
    EXPECT_STREQ(value, "mods");
    EXPECT_EQ(cl.CheckParm("-last", &value), line + 19);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(cl.CheckParm("-nothing", &value), nullptr);
    EXPECT_EQ(cl.CheckParm("mods"), line + 14);

    // The value is cut at 128 characters.
    cl.CreateCmdLine(("prog -v " + std::string(300, 'x')).c_str());
    cl.CheckParm("-v", &value);
    EXPECT_EQ(std::string(value), std::string(128, 'x'));
}

TEST(CommandLine, RemoveAndAppendParameters) {
    CCommandLine cl;
    cl.AppendParm("-first", nullptr);
    EXPECT_STREQ(cl.GetCmdLine(), "-first");

    // A removal takes the switch and what follows up to the next word starting with - or +, so
    // "-game a b" goes and "+map x" stays.
    cl.CreateCmdLine("prog -gamedir mods -game a b +map x -game c");
    cl.RemoveParm("-game");
    // Every "-game" goes with its values; "-gamedir" only starts the same way and stays.
    EXPECT_STREQ(cl.GetCmdLine(), "prog -gamedir mods +map x");
    EXPECT_EQ(cl.ParmCount(), 5);

    // The dash in my-mod is not at its start, so the word is a value and goes with its switch.
    cl.CreateCmdLine("prog -mod my-mod -x");
    cl.RemoveParm("-mod");
    EXPECT_STREQ(cl.GetCmdLine(), "prog -x");

    // Appending a switch that is already there replaces it, so -x does not appear twice.
    cl.AppendParm("-x", "5");
    EXPECT_STREQ(cl.GetCmdLine(), "prog -x 5");
    cl.AppendParm("-name", "two words");
    EXPECT_STREQ(cl.ParmValue("-name"), "two words");
    EXPECT_EQ(cl.ParmValue("-x", 0), 5);

    cl.RemoveParm("");
    cl.RemoveParm("-absent");
    EXPECT_EQ(cl.ParmCount(), 5);
}

TEST(CommandLine, ArgumentsKeepTheirGrouping) {
    CCommandLine cl;
    const char* argv[] = {"prog", "-path", "/tmp/a b", "", "-x"};
    cl.CreateCmdLine(5, const_cast<char**>(argv));
    EXPECT_EQ(Parms(cl), (std::vector<std::string>{"prog", "-path", "/tmp/a b", "", "-x"}));
    EXPECT_STREQ(cl.ParmValue("-path"), "/tmp/a b");
}

TEST(CommandLine, ParameterFilesAreExpanded) {
    ParameterFile file("-game a\r\n-width 640\n");
    CCommandLine cl;
    cl.CreateCmdLine(("prog @" + file.Path() + " -x").c_str());
    EXPECT_EQ(Parms(cl), (std::vector<std::string>{"prog", "-game", "a", "-width", "640", "-x"}));

    testing::internal::CaptureStdout();
    cl.CreateCmdLine("prog @/nonexistent/parms.txt -y");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Parameter file '/nonexistent/parms.txt' not found, skipping...");
    EXPECT_EQ(Parms(cl), (std::vector<std::string>{"prog", "-y"}));
}

TEST(CommandLine, OverlongInputIsCutWithAWarning) {
    testsupport::SpewCapture spew;
    CCommandLine cl;

    ParameterFile file(std::string(5000, 'a'));
    cl.CreateCmdLine(("prog @" + file.Path()).c_str());
    EXPECT_EQ(std::string(cl.GetCmdLine()).size(), 4095u);
    EXPECT_EQ(cl.ParmCount(), 2);
    ASSERT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);

    // The argument join keeps whole arguments only.
    std::string big(1500, 'b');
    // The second long argument does not fit, and the join ends there: -tail is short but is left
    // out too.
    std::vector<const char*> argv = {"prog", big.c_str(), big.c_str(), "-tail"};
    cl.CreateCmdLine(int(argv.size()), const_cast<char**>(argv.data()));
    EXPECT_EQ(cl.ParmCount(), 2);
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 2u);

    // At most 256 parameters.
    std::string many;
    // 300 words are offered, p0 to p299. The last one kept has index 255.
    for (int i = 0; i < 300; ++i) {
        many += "p" + std::to_string(i) + " ";
    }
    cl.CreateCmdLine(many.c_str());
    EXPECT_EQ(cl.ParmCount(), 256);
    EXPECT_STREQ(cl.GetParm(255), "p255");
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 3u);
}

TEST(CommandLine, ProcessWideObject) {
    EXPECT_NE(CommandLine(), nullptr);
    EXPECT_EQ(CommandLine(), CommandLine());
}
