#include "tools/JavaRuntime.h"

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "util/AppUtils.h"

#include <QDir>

using namespace quarmel;

class JavaRuntime : public quarmel::test::TempFolderTest {
protected:
    void TearDown() override { JavaCommandPrefix() = "java -jar "; }
};

TEST_F(JavaRuntime, TheBundledRuntimeInAFolderWithBlanksRunsTools) {
    EXPECT_EQ(JavaToolCommand("KeyTool.jar", "  -list"), "java -jar KeyTool.jar  -list");
    const QString program = path("My Programs/Quarmel/");
    QDir().mkpath(program + "jre/bin");
    QDir().mkpath(program + "Tools");
    quarmel::test::writeFile(program + "jre/bin/java", "#!/bin/sh\necho \"$@\"; pwd\n");
    QFile::setPermissions(program + "jre/bin/java", QFile::ReadOwner | QFile::ExeOwner);
    const quarmel::test::ProgramFolderScope programFolder(program);

    EXPECT_EQ(FindJre(), program + "jre/bin/java");
    EXPECT_EQ(JavaCommandPrefix(),
              '"' + program + "jre/bin/java\" -XX:TieredStopAtLevel=1 -Xmx128m -jar ");
    EXPECT_EQ(ToolFolder(), program + "Tools/");
    const QString output = RunCommand(JavaToolCommand("Manifest.jar", " \"a b\""), ToolFolder());
    EXPECT_EQ(output,
              "-XX:TieredStopAtLevel=1 -Xmx128m -jar Manifest.jar a b\n" + program + "Tools\n");
}

TEST_F(JavaRuntime, WithoutABundledRuntimeTheSystemsJavaServes) {
    const quarmel::test::ProgramFolderScope programFolder(folder());
    const QString java = FindJre();
    EXPECT_TRUE(java == "java" || java.endsWith("/bin/java")) << java.toStdString();
    // The runtime starts and complains about the archive it cannot find.
    EXPECT_TRUE(RunCommand(JavaToolCommand("NoSuch.jar", ""), folder()).contains("NoSuch.jar"));
}
