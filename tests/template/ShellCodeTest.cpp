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

// How a value of a type descriptor lives in registers: "object", "wide" (two registers),
// "word" (one register) or "void".
QString KindOf(const QString& descriptor) {
    const QChar c = descriptor.isEmpty() ? QChar('V') : descriptor[0];
    if (c == 'L' || c == '[')
        return "object";
    if (c == 'J' || c == 'D')
        return "wide";
    return c == 'V' ? "void" : "word";
}

// The kinds of the arguments of a call: the receiver first ("this" or "new" for a
// constructor), then those of the parameters, a wide one twice.
QStringList ArgumentKinds(const QString& method, bool isStatic) {
    QStringList kinds;
    if (!isStatic)
        kinds << (method.contains("-><init>(") ? "new" : "this");
    const QString parameters = method.section('(', 1).section(')', 0, 0);
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const qsizetype first = i;
        while (parameters[i] == '[')
            ++i;
        if (parameters[i] == 'L')
            i = parameters.indexOf(';', i);
        const QString kind = KindOf(parameters.mid(first));
        kinds << kind;
        if (kind == "wide")
            kinds << kind;
    }
    return kinds;
}

QString ResultType(const QString& method) {
    return method.section(')', -1);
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

// The kind an instruction's suffix (-object, -wide, ...) stands for.
QString SuffixKind(const QString& suffix) {
    if (suffix == "-object")
        return "object";
    return suffix == "-wide" ? "wide" : "word";
}

// Reads baksmali's output with register types and notes every instruction that would not
// pass: calls, field accesses, call results and returns of the wrong kind.
class ShellChecker {
public:
    QStringList problems;
    QSet<QString> definedMethods; // "Lclass;->name(params)result"
    QList<QString> directCalls;   // invoke-direct and invoke-static of shell methods

    void read(const QString& text) {
        for (const QString& line : text.split('\n'))
            readLine(line.trimmed());
    }

    // After every file is read: calls of private and static shell methods must find them.
    void finish() {
        for (const QString& target : directCalls)
            if (!definedMethods.contains(target))
                problems << "calls a method the shell does not have: " + target;
    }

private:
    void readLine(const QString& line) {
        static const QRegularExpression method(R"(^\.method .*?(\S+\(.*)$)");
        if (line.startsWith(".class "))
            fClass = line.section(' ', -1);
        if (const auto m = method.match(line); m.hasMatch()) {
            definedMethods << fClass + "->" + m.captured(1);
            fResult = ResultType(m.captured(1));
        }
        if (line.startsWith("#v"))
            readTypes(line);
        else if (line.startsWith("invoke-"))
            checkCall(line);
        else if (line.startsWith("move-result"))
            checkCallResult(line);
        else if (line.startsWith("return"))
            checkReturn(line);
        else if (line.contains(QRegularExpression("^[is](get|put)")))
            checkField(line);
    }

    void readTypes(const QString& line) {
        static const QRegularExpression typeOf(R"((v\d+)=\(([^)]*)\))");
        fTypes.clear();
        for (auto it = typeOf.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            fTypes.insert(m.captured(1), m.captured(2));
        }
    }

    void expect(const QString& line, const QString& reg, const QString& kind) {
        if (!Fits(kind, fTypes.value(reg)))
            problems << QStringLiteral("%1: %2 holds %3, not %4")
                            .arg(line, reg, fTypes.value(reg), kind);
    }

    void checkCall(const QString& line) {
        static const QRegularExpression invoke(R"(^(invoke-\w+)(/range)? \{([^}]*)\}, (\S+)$)");
        const auto call = invoke.match(line);
        if (!call.hasMatch()) {
            problems << "unread call: " + line;
            return;
        }
        fLastCall = call.captured(4);
        const bool isStatic = call.captured(1) == "invoke-static";
        const QStringList registers = Registers(call.captured(3));
        const QStringList kinds = ArgumentKinds(fLastCall, isStatic);
        if (registers.size() != kinds.size()) {
            problems << QStringLiteral("%1: %2 registers for %3 arguments")
                            .arg(line)
                            .arg(registers.size())
                            .arg(kinds.size());
            return;
        }
        for (qsizetype i = 0; i < kinds.size(); ++i)
            expect(line, registers[i], kinds[i]);
        if ((isStatic || call.captured(1) == "invoke-direct") &&
            fLastCall.startsWith(kShellPackage))
            directCalls << fLastCall;
    }

    void checkCallResult(const QString& line) {
        const QString kind = SuffixKind(line.section(' ', 0, 0).mid(QString("move-result").size()));
        if (KindOf(ResultType(fLastCall)) != kind)
            problems << QStringLiteral("%1 after a call of %2").arg(line, fLastCall);
    }

    void checkReturn(const QString& line) {
        const QString opcode = line.section(' ', 0, 0);
        const QString kind =
            opcode == "return-void" ? "void" : SuffixKind(opcode.mid(QString("return").size()));
        if (KindOf(fResult) != kind)
            problems << QStringLiteral("%1 in a method giving %2").arg(line, fResult);
        else if (kind != "void")
            expect(line, line.section(' ', 1, 1), kind);
    }

    void checkField(const QString& line) {
        static const QRegularExpression access(
            R"(^([is])(get|put)(-\w+)? (v\d+), (?:(v\d+), )?\S+:(\S+)$)");
        static const QHash<QString, QString> types = {
            {"", "IF"},     {"-wide", "JD"}, {"-object", "L["}, {"-boolean", "Z"},
            {"-byte", "B"}, {"-char", "C"},  {"-short", "S"}};
        const auto m = access.match(line);
        if (!m.hasMatch()) {
            problems << "unread field access: " + line;
            return;
        }
        if (!types.value(m.captured(3)).contains(m.captured(6)[0]))
            problems << QStringLiteral("%1: %2 on a field of type %3")
                            .arg(line, m.captured(3), m.captured(6));
        if (m.captured(2) == "put")
            expect(line, m.captured(4), KindOf(m.captured(6)));
        if (m.captured(1) == "i")
            expect(line, m.captured(5), "this");
    }

    QString fClass;
    QString fResult;   // result type of the method being read
    QString fLastCall; // the method the last call called
    QHash<QString, QString> fTypes;
};

TEST(ShellCodeTest, CallsPassArgumentsTheCalledMethodsTake) {
    QTemporaryDir dir;
    const QString dex = dir.filePath("classes.dex");
    ASSERT_TRUE(WriteFile(dex, DecipheredClasses()));
    const QString out = dir.filePath("smali/");
    const RunResult run = RunTool(
        QUARMEL_BAKSMALI, {"disassemble", "--bootclasspath", "", "--register-info", "ALLPRE",
                           "--parameter-registers", "false", "--output", out, dex});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();

    ShellChecker result;
    const QStringList files = FilesBelow(out);
    ASSERT_EQ(files.size(), 4);
    for (const QString& file : files)
        result.read(QString::fromUtf8(ReadFile(out + file)));
    result.finish();
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
    EXPECT_GT(result.directCalls.size(), 10);
}

// The checker itself must see the faults it is there for.
TEST(ShellCodeTest, CheckerSeesWrongCode) {
    ShellChecker result;
    result.read(
        ".class public LBad;\n"
        ".method private f()Ljava/lang/String;\n"
        "    #v0=(LongLo);v1=(LongHi);v2=(Reference,Ljava/lang/String;);v3=(Integer);\n"
        "    invoke-virtual {v0}, Ljava/lang/String;->length()I\n"
        "    move-result-object v3\n"
        "    invoke-virtual/range {v2 .. v5}, Ljava/lang/String;->substring(II)Ljava/lang/String;\n"
        "    invoke-static {v2}, Lcom/kitzo/finddifference/GameBridge;->missing(I)V\n"
        "    iget-object v3, v2, LBad;->count:I\n"
        "    iput-boolean v2, v3, LBad;->flag:Z\n"
        "    return v3\n"
        ".end method\n");
    result.finish();
    EXPECT_TRUE(result.definedMethods.contains("LBad;->f()Ljava/lang/String;"));
    const QStringList expected = {
        "v0 holds LongLo, not this",
        "move-result-object v3 after a call of",
        "4 registers for 3 arguments",
        "v2 holds Reference,Ljava/lang/String;, not word",
        "-object on a field of type I",
        "v2 holds Reference,Ljava/lang/String;, not word",
        "v3 holds Integer, not this",
        "return v3 in a method giving Ljava/lang/String;",
        "does not have: Lcom/kitzo/finddifference/GameBridge;->missing(I)V"};
    ASSERT_EQ(result.problems.size(), expected.size()) << result.problems.join('\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(result.problems[i].contains(expected[i])) << result.problems[i].toStdString();
}

} // namespace
} // namespace quarmel::test
