#include "TestEnvironment.h"
#include "TestSupport.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QSet>
#include <QStringConverter>

using namespace quarmel;
using quarmel::test::writeFile;

namespace {

// Stands in for a form's component: one property of every kind a translation can set.
class Component : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString windowTitle MEMBER windowTitle)
    Q_PROPERTY(QString toolTip MEMBER toolTip)
    Q_PROPERTY(int width MEMBER width)
    Q_PROPERTY(QStringList lines MEMBER lines)
    Q_PROPERTY(bool enabled MEMBER enabled)
public:
    Component(const QString& name, QObject* parent)
        : QObject(parent) {
        setObjectName(name);
    }
    QString text, windowTitle, toolTip;
    int width = 10;
    QStringList lines;
    bool enabled = true;
};

QByteArray utf16(const QString& text) {
    return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)(text);
}

} // namespace

TEST(SplitEscaped, Tokens) {
    const struct {
        QString text, delimiter, quotes;
        QStringList expected;
    } cases[] = {
        {"", "=", "", {""}},
        {"a=b=c", "=", "", {"a", "b", "c"}},
        {"a\\=b=c", "=", "", {"a=b", "c"}},
        {"==", "=", "", {"", "", ""}},
        {"one||\"two||three\"||", "||", "\"", {"one", "two||three", ""}},
        {"end\\", "=", "", {"end"}},
        {"a\\\\b", "=", "", {"a\\b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SplitEscaped(c.text, c.delimiter, u'\\', c.quotes), c.expected);
    }
}

class LanguageFile : public quarmel::test::TempFolderTest {};

TEST_F(LanguageFile, ReadsTheStringsSection) {
    writeFile(path("t.lng"), "[Other]\n1=wrong\n[STRINGS]\r\n 1 = \"quoted\" \n2='single'\n"
                             "5=first||second\n05=leading zero\nx5=letters\n300=beyond\n"
                             "7=\n8=a=b\n1=second one\n" +
                                 QByteArray("9=") + QByteArray(3000, 'x') + "\n");
    LangTable table;
    table[7] = "kept";
    ASSERT_TRUE(LoadLanguageStrings(table, 255, path("t.lng"), "strings"));
    EXPECT_EQ(table[1], "quoted");
    EXPECT_EQ(table[2], "single");
    EXPECT_EQ(table[5], "first\nsecond");
    EXPECT_EQ(table[7], "kept");
    EXPECT_EQ(table[8], "a=b");
    EXPECT_EQ(table[9].size(), 2047);
    EXPECT_EQ(table[0], "");
    EXPECT_FALSE(LoadLanguageStrings(table, 255, "", "Strings"));
}

TEST_F(LanguageFile, ReadsUtf16AndUtf8Files) {
    writeFile(path("w.lng"), utf16(QString::fromUtf8("[Strings]\r\n3=Gr\xC3\xBC\xC3\x9F"
                                                     "e\r\n")));
    writeFile(path("u.lng"), "[Strings]\n4=Gr\xC3\xBC\xC3\x9F"
                             "e\n");
    LangTable table;
    LoadLanguageStrings(table, 255, path("w.lng"), "Strings");
    LoadLanguageStrings(table, 255, path("u.lng"), "Strings");
    EXPECT_EQ(table[3], QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                          "e"));
    EXPECT_EQ(table[4], table[3]);
}

TEST(LanguageFileOfTheProgram, HoldsEveryEntryInUse) {
    LangTable table;
    LoadLanguageStrings(table, LastLangEntry, "Language/English.lng", "Strings");
    const int used[] = {36,  37,  38,  39,  40,  41,  42,  44,  45,  46,  47,  48,  49,  50,  51,
                        52,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  67,  68,
                        69,  70,  72,  74,  77,  82,  83,  90,  91,  94,  95,  102, 103, 104, 105,
                        106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 313, 314, 316, 318};
    for (int entry : used)
        EXPECT_FALSE(table[entry].isEmpty()) << entry;
    const std::pair<int, const char*> patterns[] = {
        {45, "%s"},     {50, "%s"},        {70, "%s"},    {72, "%s"},    {74, "%s"},
        {95, "%s%s%d"}, {102, "%s%s"},     {105, "%d%d"}, {107, "%s%d"}, {108, "%s"},
        {110, "%s"},    {310, "%d"},       {311, "%d"},   {312, "%d"},   {313, ""},
        {314, ""},      {315, "%s%s%d%d"}, {316, ""},     {317, "%d%d"}, {318, ""}};
    for (const auto& [entry, placeholders] : patterns) {
        SCOPED_TRACE(entry);
        QString found;
        for (qsizetype i = table[entry].indexOf('%'); i >= 0; i = table[entry].indexOf('%', i + 1))
            found += table[entry].mid(i, 2);
        EXPECT_EQ(found, placeholders);
    }
}

// Two texts under one number would show one of them in the other's place.
TEST(LanguageFileOfTheProgram, NumbersEachEntryOnce) {
    QFile file(ProgramFolder() + "Language/English.lng");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> seen;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString number = line.section('=', 0, 0).trimmed();
        if (line.startsWith(';') || !line.contains('=') || number.toInt() == 0)
            continue;
        EXPECT_FALSE(seen.contains(number)) << number.toStdString();
        seen.insert(number);
    }
    EXPECT_GT(seen.size(), 100);
}

class FormTranslation : public quarmel::test::TempFolderTest {
protected:
    void SetUp() override {
        QDir().mkpath(path("Language"));
        fForm.setObjectName("frmMain");
    }
    void translate(const QString& lines) {
        writeFile(path("Language/uTest.lng"), utf16(lines));
        TranslateForm(fForm, "uTest");
    }

    const quarmel::test::ProgramFolderScope fProgramFolder{folder()};
    Component fForm{"frmMain", nullptr};
    Component* fButton = new Component("btnNext", &fForm);
    Component* fDotted = new Component("my.list", &fForm);
};

TEST_F(FormTranslation, SetsPropertiesByComponentAndName) {
    translate("; comment line\r\n[section]\r\n"
              " BTNNEXT . Caption =  Next >  \r\n"
              "btnNext.hint=Go on||to the next page\n"
              "btnNext.Width=42\r"
              "btnNext.width=wide\n"
              "btnNext.Enabled=false\n"
              "btnNext.windowTitle=a\\=b=c\n"
              "\"my.list\".Lines=one||\"two||three\"||\\\\||four\n"
              "my\\\\.list.toolTip=escaped dot\n"
              "nobody.Caption=x\nbtnNext.nothing=x\nno equals sign\n");
    EXPECT_EQ(fButton->text, "  Next >  ");
    EXPECT_EQ(fButton->windowTitle, "a=b=c");
    EXPECT_EQ(fButton->toolTip, "Go on\nto the next page");
    EXPECT_EQ(fButton->width, 42);
    EXPECT_TRUE(fButton->enabled);
    EXPECT_EQ(fDotted->lines, (QStringList{"one", "two||three", "||four"}));
    EXPECT_EQ(fDotted->toolTip, "escaped dot");
}

TEST_F(FormTranslation, TheFormItself) {
    translate("frmMain.Caption=By own name\n");
    EXPECT_EQ(fForm.text, "By own name");
    translate("Caption = Alone\nLines=\n.toolTip=empty component\n");
    EXPECT_EQ(fForm.text, " Alone");
    EXPECT_EQ(fForm.lines, QStringList{""});
    EXPECT_EQ(fForm.toolTip, "empty component");
}

TEST_F(FormTranslation, ValueKeepsItsBlanksAndLosesAFinalBackslash) {
    translate("btnNext.Caption= spaced  \\\n");
    EXPECT_EQ(fButton->text, " spaced  ");
}

TEST_F(FormTranslation, MissingFileChangesNothing) {
    fButton->text = "built in";
    TranslateForm(fForm, "uNothing");
    EXPECT_EQ(fButton->text, "built in");
}

TEST_F(FormTranslation, RegisteredListSetters) {
    QStringList received;
    RegisterLinesProperty("QObject", "Items",
                          [&](QObject&, const QStringList& lines) { received = lines; });
    QObject plain;
    EXPECT_TRUE(ApplyPropertyText(plain, "items", "a||b"));
    EXPECT_EQ(received, (QStringList{"a", "b"}));
}

#include "LangTest.moc"
