/*
 * Checks which Java tool outputs HasToolException treats as failures, case by case.
 */
#include "tools/ToolOutput.h"

#include <gtest/gtest.h>

// A Java tool fails when it says "Exception", and also when the launcher could not run it.
TEST(ToolOutput, JavaToolFailures) {
    // Launcher messages count as failures even without "Exception"; the match is case-sensitive,
    // so lower-case "exception" does not count.
    const std::pair<const char*, bool> cases[] = {
        {"Certificate stored in file", false},
        {"java.io.IOException: keystore password was incorrect", true},
        {"quarmel.tools.NoSuchKeyException", true},
        {"Error: LinkageError occurred while loading main class quarmel.tools.KeyTool\n"
         "\tjava.lang.UnsupportedClassVersionError: compiled by a more recent version",
         true},
        {"Error: Could not find or load main class quarmel.tools.KeyTool", true},
        {"Error: Unable to access jarfile KeyTool.jar", true},
        {"Error: Invalid or corrupt jarfile Manifest.jar", true},
        {"exception in lower case is no mark", false},
    };
    for (const auto& [output, failed] : cases)
        EXPECT_EQ(quarmel::HasToolException(output), failed) << output;
}
