#include "TemplateTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// There is no Android runtime here to load the shell's code, so this test does the part of
// the runtime's verifier that hand-written assembly most often gets wrong: every call passes
// the right number of registers, of the kinds the called method takes, and every call of a
// private or static method of the shell reaches a method the shell has.

namespace quarmel::test {
namespace {

const QString kShellPackage = "Lcom/kitzo/finddifference/";

// The kinds of the arguments of a call: the receiver first ("this" or "new" for a
// constructor), then one of "object", "wide" (two registers) and "word" per parameter.
QStringList ArgumentKinds(const QString& method, bool isStatic) {
    QStringList kinds;
    if (!isStatic)
        kinds << (method.contains("-><init>(") ? "new" : "this");
    const QString parameters = method.section('(', 1).section(')', 0, 0);
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QChar c = parameters[i];
        if (c == 'J' || c == 'D') {
            kinds << "wide"
                  << "wide";
            continue;
        }
        while (parameters[i] == '[')
            ++i;
        if (parameters[i] == 'L') {
            i = parameters.indexOf(';', i);
            kinds << "object";
        } else {
            kinds << (c == '[' ? "object" : "word");
        }
    }
    return kinds;
}

bool Fits(const QString& kind, const QString& type) {
    static const QSet<QString> words = {"Integer", "Boolean", "One",   "PosByte", "PosShort",
                                        "Char",    "Byte",    "Short", "Float",   "Null"};
    const QString base = type.section(',', 0, 0);
    if (kind == "this")
        return base == "Reference";
    if (kind == "new")
        return base == "UninitRef" || base == "UninitThis";
    if (kind == "object")
        return base == "Reference" || base == "Null";
    if (kind == "wide")
        return base.endsWith("Lo") || base.endsWith("Hi");
    return words.contains(base);
}

QStringList Registers(const QString& list) {
    static const QRegularExpression range(R"(^v(\d+) \.\. v(\d+)$)");
    const auto match = range.match(list);
    if (!match.hasMatch())
        return list.isEmpty() ? QStringList() : list.split(", ");
    QStringList registers;
    for (int n = match.captured(1).toInt(); n <= match.captured(2).toInt(); ++n)
        registers << QStringLiteral("v%1").arg(n);
    return registers;
}

struct Disassembly {
    QStringList problems;
    QSet<QString> definedMethods; // "Lclass;->name(params)result"
    QList<QString> directCalls;   // invoke-direct and invoke-static of shell methods
};

void CheckFile(const QString& text, Disassembly& result) {
    static const QRegularExpression typeOf(R"((v\d+)=\(([^)]*)\))");
    static const QRegularExpression invoke(R"(^\s*(invoke-\w+)(/range)? \{([^}]*)\}, (\S+)$)");
    static const QRegularExpression method(R"(^\.method .*?(\S+\(.*)$)");
    QString cls;
    QHash<QString, QString> types;
    for (const QString& line : text.split('\n')) {
        if (line.startsWith(".class "))
            cls = line.section(' ', -1);
        if (const auto m = method.match(line); m.hasMatch())
            result.definedMethods << cls + "->" + m.captured(1);
        if (line.trimmed().startsWith("#v")) {
            types.clear();
            for (auto it = typeOf.globalMatch(line); it.hasNext();) {
                const auto m = it.next();
                types.insert(m.captured(1), m.captured(2));
            }
            continue;
        }
        const auto call = invoke.match(line);
        if (!call.hasMatch())
            continue;
        const QString target = call.captured(4);
        const bool isStatic = call.captured(1) == "invoke-static";
        const QStringList registers = Registers(call.captured(3));
        const QStringList kinds = ArgumentKinds(target, isStatic);
        if (registers.size() != kinds.size()) {
            result.problems << QStringLiteral("%1: %2 registers for %3 arguments")
                                   .arg(line.trimmed())
                                   .arg(registers.size())
                                   .arg(kinds.size());
            continue;
        }
        for (qsizetype i = 0; i < kinds.size(); ++i)
            if (!Fits(kinds[i], types.value(registers[i])))
                result.problems << QStringLiteral("%1: %2 holds %3, not %4")
                                       .arg(line.trimmed(), registers[i], types.value(registers[i]),
                                            kinds[i]);
        if ((isStatic || call.captured(1) == "invoke-direct") && target.startsWith(kShellPackage))
            result.directCalls << target;
    }
}

TEST(ShellCodeTest, CallsPassArgumentsTheCalledMethodsTake) {
    QTemporaryDir dir;
    const QString dex = dir.filePath("classes.dex");
    ASSERT_TRUE(WriteFile(dex, DecipheredClasses()));
    const QString out = dir.filePath("smali/");
    const RunResult run = RunTool(
        QUARMEL_BAKSMALI, {"disassemble", "--bootclasspath", "", "--register-info", "ALLPRE",
                           "--parameter-registers", "false", "--output", out, dex});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();

    Disassembly result;
    const QStringList files = FilesBelow(out);
    ASSERT_EQ(files.size(), 4);
    for (const QString& file : files)
        CheckFile(QString::fromUtf8(ReadFile(out + file)), result);
    for (const QString& target : result.directCalls)
        if (!result.definedMethods.contains(target))
            result.problems << "calls a method the shell does not have: " + target;
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
    EXPECT_GT(result.directCalls.size(), 10);
}

// The checker itself must see the faults it is there for.
TEST(ShellCodeTest, CheckerSeesWrongCalls) {
    Disassembly result;
    CheckFile(
        ".class public LBad;\n"
        "    #v0=(LongLo);v1=(LongHi);v2=(Reference,Ljava/lang/String;);\n"
        "    invoke-virtual {v0}, Ljava/lang/String;->length()I\n"
        "    invoke-virtual/range {v2 .. v5}, Ljava/lang/String;->substring(II)Ljava/lang/String;\n"
        "    invoke-static {v2}, Lcom/kitzo/finddifference/GameBridge;->missing(I)V\n",
        result);
    ASSERT_EQ(result.problems.size(), 3) << result.problems.join('\n').toStdString();
    EXPECT_TRUE(result.problems[0].contains("v0 holds LongLo, not this"));
    EXPECT_TRUE(result.problems[1].contains("4 registers for 3 arguments"));
    EXPECT_TRUE(result.problems[2].contains("v2 holds Reference,Ljava/lang/String;, not word"));
}

} // namespace
} // namespace quarmel::test
