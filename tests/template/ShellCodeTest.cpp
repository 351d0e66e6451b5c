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

// The shell's code disassembled: the text of each class file (register types noted).
QStringList DisassembledShell() {
    QTemporaryDir dir;
    const QString dex = dir.filePath("classes.dex");
    if (!WriteFile(dex, DecipheredClasses()))
        return {};
    const QString out = dir.filePath("smali/");
    const ProgramRun run =
        RunProgram(QUARMEL_BAKSMALI,
                   {"disassemble", "--bootclasspath", "", "--register-info", "ALLPRE",
                    "--parameter-registers", "false", "--output", out, dex},
                   OutputApart);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    QStringList texts;
    for (const QString& file : FilesBelow(out))
        texts << QString::fromUtf8(ReadFile(out + file));
    return texts;
}

TEST(ShellCodeTest, CallsPassArgumentsTheCalledMethodsTake) {
    ShellChecker result;
    const QStringList files = DisassembledShell();
    ASSERT_EQ(files.size(), 5);
    for (const QString& file : files)
        result.read(file);
    result.finish();
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
    EXPECT_GT(result.directCalls.size(), 10);
}

// The shell's methods ("Lclass;->name(params)result") with their instructions, and the
// interfaces each class implements.
struct ShellMethods {
    QHash<QString, QStringList> bodies;
    QMultiHash<QString, QString> interfaces;

    explicit ShellMethods(const QStringList& files) {
        static const QRegularExpression method(R"(^\.method .*?(\S+\(.*)$)");
        for (const QString& file : files) {
            QString cls;
            QString current;
            for (const QString& raw : file.split('\n')) {
                const QString line = raw.trimmed();
                if (line.startsWith(".class "))
                    cls = line.section(' ', -1);
                else if (line.startsWith(".implements "))
                    interfaces.insert(cls, line.section(' ', -1));
                else if (const auto m = method.match(line); m.hasMatch())
                    current = cls + "->" + m.captured(1);
                else if (line == ".end method")
                    current.clear();
                else if (!current.isEmpty() && !line.isEmpty() && !line.startsWith('#'))
                    bodies[current] << line;
            }
        }
    }

    // The instructions of start and of every shell method it calls, directly or not.
    QStringList reached(const QString& start) const {
        QStringList lines;
        QSet<QString> seen;
        QStringList todo = {start};
        while (!todo.isEmpty()) {
            const QString name = todo.takeFirst();
            if (seen.contains(name) || !bodies.contains(name))
                continue;
            seen << name;
            for (const QString& line : bodies.value(name)) {
                lines << line;
                if (line.startsWith("invoke-"))
                    todo << line.section(", ", -1);
            }
        }
        return lines;
    }
};

bool AsksPageBack(const QStringList& lines) {
    return lines.filter("quarmelBack()").size() == 1;
}

// Phones from Android 13 on get back through a registered callback, older ones through
// onBackPressed; both ask the page, which shows its exit question.
TEST(ShellCodeTest, BackGoesToThePageOnOldAndNewPhones) {
    const ShellMethods shell(DisassembledShell());
    const QString activity = kShellPackage + "GameActivity;";
    EXPECT_TRUE(AsksPageBack(shell.reached(activity + "->onBackPressed()V")));

    const QStringList callbacks = shell.interfaces.keys("Landroid/window/OnBackInvokedCallback;");
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_TRUE(AsksPageBack(shell.reached(callbacks[0] + "->onBackInvoked()V")));

    // Registered when the activity is made, only where the system has the call (API 33).
    const QStringList created = shell.reached(activity + "->onCreate(Landroid/os/Bundle;)V");
    const auto at = [&](const QString& text) {
        for (qsizetype i = 0; i < created.size(); ++i)
            if (created[i].contains(text))
                return i;
        return qsizetype{-1};
    };
    const qsizetype registered = at("OnBackInvokedDispatcher;->registerOnBackInvokedCallback(");
    const qsizetype made = at(callbacks[0] + "-><init>(");
    const qsizetype version = at("Landroid/os/Build$VERSION;->SDK_INT:I");
    const qsizetype level = at(", 0x21");
    const qsizetype check = at("if-lt ");
    ASSERT_GE(registered, 0);
    EXPECT_TRUE(made >= 0 && made < registered);
    EXPECT_TRUE(version >= 0 && version < level && level < check && check < registered)
        << created.join('\n').toStdString();
    EXPECT_TRUE(created[check].contains(created[version].section(' ', 1, 1).remove(',')));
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
