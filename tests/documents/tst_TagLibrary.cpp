/*
 * Qt Test cases for TagLibrary, the functions that read a tag library held as a list of text
 * lines. They cover splitting text into tokens, parsing attribute lists, and the three readers
 * that pick a line for syntax help, the attribute dialog and the code wizard. They also cover the
 * survey that lists wizard entries and skipped lines, the report built from those skipped lines,
 * and reading the library file from disk. Most cases build lines in memory and call the functions
 * directly. The file cases create a TestEnv first, and under it path() names a library file that
 * exists until a test removes it.
 */
#include <QtTest>

#include "documents/TagLibrary.h"
#include "support/TestEnv.h"

using namespace TagLibrary;

// QtTest runs these private slots in declaration order, and each slot named X_data supplies the
// rows that X reads with QFETCH.
class TstTagLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseString_data();
    void parseString();
    void attributeItems();
    void readersFindTheirLines();
    void missingAttributes_data();
    void missingAttributes();
    void missingFileReadsNothing();
    void changedFileIsReadAgain();
    void shippedLibraryIsWellFormed();
    void survey_data();
    void survey();
    void overlongLinesAreNotFound();
    void skippedReportText();
};

namespace {

// Gives each Skipped::Why value its enumerator name, so that survey_data rows can name reasons as
// plain text; a value outside the switch gives an empty string.
QString whyName(Skipped::Why why)
{
    switch (why) {
    case Skipped::Why::NoTagText:
        return QStringLiteral("NoTagText");
    case Skipped::Why::NoAttributes:
        return QStringLiteral("NoAttributes");
    case Skipped::Why::NotUpperCase:
        return QStringLiteral("NotUpperCase");
    case Skipped::Why::NoChoices:
        return QStringLiteral("NoChoices");
    case Skipped::Why::NoName:
        return QStringLiteral("NoName");
    case Skipped::Why::TooLong:
        return QStringLiteral("TooLong");
    }
    return QString();
}

// "line why what" per finding, for comparing whole lists at once.
QStringList described(const QList<Skipped> &skipped)
{
    QStringList out;
    for (const Skipped &k : skipped)
        out << (QString::number(k.line) + QLatin1Char(' ') + whyName(k.why) + QLatin1Char(' ') + k.what).trimmed();
    return out;
}

} // namespace

// The separator is matched as a whole string and case counts, so "x" does not split at "X". Empty
// pieces are kept: empty text gives one empty token, and ",a," gives three tokens.
void TstTagLibrary::parseString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("two items") << "A|1,B|2" << "," << QStringList{"A|1", "B|2"};
    QTest::newRow("empty text") << "" << "," << QStringList{""};
    QTest::newRow("doubled") << "a,,b" << "," << QStringList{"a", "", "b"};
    QTest::newRow("leading and trailing") << ",a," << "," << QStringList{"", "a", ""};
    QTest::newRow("long separator") << "a--b--c" << "--" << QStringList{"a", "b", "c"};
    QTest::newRow("case counts") << "aXbxc" << "x" << QStringList{"aXb", "c"};
}

void TstTagLibrary::parseString()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, tokens);
    // The list starts with stale values to show that ParseString replaces its contents rather than
    // appending to them.
    QStringList result{"old", "values"};
    const int n = ParseString(result, text, separator);
    QCOMPARE(n, tokens.size());
    // The list holds one element more than the returned count, with an empty string in slot 0 and
    // the tokens from index 1. For example, "A|1,B|2" returns 2 and leaves {"", "A|1", "B|2"}.
    QCOMPARE(result.size(), n + 1);
    QCOMPARE(result.at(0), QString());
    QCOMPARE(result.mid(1), tokens);
}

void TstTagLibrary::attributeItems()
{
    // Items are split at "," and each item at "|": the first piece is the name, kept in its own
    // case, and the rest are choices. "NOWRAP" has no bar, so hasChoices is false.
    const QList<AttributeItem> items = parseAttributeList(QStringLiteral("border|0|1,WIDTH|,NOWRAP,ALIGN|left"));
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0].name, QStringLiteral("border"));
    QCOMPARE(items[0].choices, (QStringList{"0", "1"}));
    QCOMPARE(items[1].choices, QStringList{""}); // an item ending in "|" offers one empty choice
    QVERIFY(!items[2].hasChoices);
    QCOMPARE(items[2].name, QStringLiteral("NOWRAP"));
    QCOMPARE(items[3].choices, QStringList{"left"});
    // attributeList gives the text after "=". It is empty when nothing follows the "=", and there
    // is no value at all when the line has no "=".
    QCOMPARE(attributeList(QStringLiteral("<B>=")), QString());
    QVERIFY(!attributeList(QStringLiteral("<B>")).has_value());
    // Only the first "=" splits the line. The " x " before it is dropped, and a later "=" stays
    // inside the list.
    QCOMPARE(*attributeList(QStringLiteral("<A> x =HREF|a=b")), QStringLiteral("HREF|a=b"));
}

void TstTagLibrary::readersFindTheirLines()
{
    // The lines mix a version line, free text, tags with and without "=", and names differing only
    // in case, so each reader's choice of line can be told apart.
    const QStringList lines{
        ":html-version 3.2",
        "Fri text utan hakparentes",
        "<B>",                       // no "=": only the wizard lists it
        "<BIG>=CLASS|(namn)",
        "<B>=ID|(namn)",
        "<table>=BORDER|0",          // lower case: listed by the wizard, never chosen
        "<TABLE>=BORDER|0|1,WIDTH|(pixlar)",
        ":HTML-VERSION 4.01",
    };
    // Syntax help: the line must begin with "<name>", any case.
    QCOMPARE(findSyntaxHelpLine(lines, "<b").value(), QStringLiteral("<B>"));
    // Case is ignored and the first match wins, so "<TABLE" lands on the earlier lower-case line.
    QCOMPARE(findSyntaxHelpLine(lines, "<TABLE").value(), QStringLiteral("<table>=BORDER|0"));
    QVERIFY(!findSyntaxHelpLine(lines, "<xyz").has_value());
    // A partial name such as "<ta" finds nothing, because the whole name up to ">" must agree.
    QVERIFY(!findSyntaxHelpLine(lines, "<ta").has_value());
    // Attribute dialog: a prefix test over lines with "=".
    QCOMPARE(findAttribDialogLine(lines, "b").value(), QStringLiteral("<BIG>=CLASS|(namn)"));
    QCOMPARE(findAttribDialogLine(lines, "TABLE").value(), QStringLiteral("<table>=BORDER|0"));
    QVERIFY(!findAttribDialogLine(lines, "tr").has_value());
    // Code wizard.
    QCOMPARE(wizardTagEntries(lines), (QStringList{"<B>", "<BIG>", "<B>", "<table>", "<TABLE>"}));
    // The wizard skips the "<B>" line without "=". An upper-case entry matches lines ignoring
    // case, first line first, while the lower-case entry "<table>" finds nothing.
    QCOMPARE(findWizardLine(lines, "<B>").value(), QStringLiteral("<B>=ID|(namn)"));
    QCOMPARE(findWizardLine(lines, "<TABLE>").value(), QStringLiteral("<table>=BORDER|0"));
    QVERIFY(!findWizardLine(lines, "<table>").has_value());
    // Of the two ":" lines, the later one gives the label, with its colon dropped.
    QCOMPARE(versionLabel(lines), QStringLiteral("HTML-VERSION 4.01"));
}

// Each attribute whose "name=" does not already appear in the selection, with case ignored, yields
// one "NAME=choice" per choice. Items without a bar are left out.
void TstTagLibrary::missingAttributes_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("none held") << "TABLE" << "BORDER|0|1,WIDTH|(pixlar)"
                               << QStringList{"BORDER=0", "BORDER=1", "WIDTH=(pixlar)"};
    QTest::newRow("held any case") << "table border=1" << "BORDER|0|1,WIDTH|(pixlar)" << QStringList{"WIDTH=(pixlar)"};
    QTest::newRow("blank before = is not held") << "table border =1" << "BORDER|0" << QStringList{"BORDER=0"};
    QTest::newRow("inside a longer name") << "td cellborder=2" << "BORDER|0" << QStringList{};
    QTest::newRow("item without bar skipped") << "p" << "NOWRAP,ALIGN|left" << QStringList{"ALIGN=left"};
    QTest::newRow("empty choice") << "p" << "CLASS|" << QStringList{"CLASS="};
    QTest::newRow("empty list") << "p" << "" << QStringList{};
    QString many;
    QStringList expected;
    // Builds 22 items, A1|x to A22|x, of which only the first 20 are expected back; chop removes
    // the trailing comma.
    for (int i = 1; i <= 22; ++i) {
        many += QStringLiteral("A%1|x,").arg(i);
        if (i <= 20)
            expected << QStringLiteral("A%1=x").arg(i);
    }
    many.chop(1);
    QTest::newRow("twenty at most") << "p" << many << expected;
}

void TstTagLibrary::missingAttributes()
{
    QFETCH(QString, selection);
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    QCOMPARE(missingAttributeEntries(selection, list), entries);
    // The tag name is the selection's text before the first blank, or the whole text when there is
    // no blank.
    QCOMPARE(selectionTagName(QStringLiteral("IMG SRC=x")), QStringLiteral("IMG"));
    QCOMPARE(selectionTagName(QStringLiteral("BR")), QStringLiteral("BR"));
}

void TstTagLibrary::missingFileReadsNothing()
{
    // Removing the library under TestEnv must make readLines() return no value, not an empty list.
    TestEnv env;
    QVERIFY(QFile::remove(path()));
    QVERIFY(!exists());
    QVERIFY(!readLines().has_value());
}

void TstTagLibrary::changedFileIsReadAgain()
{
    // The lines are kept between reads; an edited library must still show.
    TestEnv env;
    // The file is kept under env.root() and passed explicitly, so the shipped library is not
    // touched.
    const QString file = env.root() + QStringLiteral("/bibliotek.dat");
    // Each write sets an explicit modification time, so the test controls exactly what a reread
    // can compare.
    const auto write = [&file](const QByteArray &bytes, const QDateTime &when) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Written out first: data still buffered would move the time on close.
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    // Each write is 10 bytes ending in CRLF, and the reads show that line ends are stripped and
    // that no empty last line appears.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-60);
    write("<A>\r\n<B>\r\n", t0);
    QCOMPARE(readLines(file).value(), (QStringList{QStringLiteral("<A>"), QStringLiteral("<B>")}));
    // Same size, one second later: the new content must be read again.
    write("<C>\r\n<D>\r\n", t0.addSecs(1));   // same size, later
    QCOMPARE(readLines(file).value(), (QStringList{QStringLiteral("<C>"), QStringLiteral("<D>")}));
    // Same time as before, but 5 bytes instead of 10: a size change alone must also cause a
    // reread.
    write("<E>\r\n", t0.addSecs(1));            // same time, other size
    QCOMPARE(readLines(file).value(), QStringList{QStringLiteral("<E>")});
    QVERIFY(QFile::remove(file));
    // Once the file is gone there is no value, even though lines were held from the previous read.
    QVERIFY(!readLines(file).has_value());
}

// Checks the library file installed with TestEnv, as raw bytes and then through every reader.
void TstTagLibrary::shippedLibraryIsWellFormed()
{
    TestEnv env;
    QVERIFY(exists());
    const QByteArray bytes = [] {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The file must use CRLF line ends.
    QVERIFY(bytes.contains("\r\n"));
    QVERIFY(!bytes.contains("\xc3\xa4")); // Windows-1252, not UTF-8
    const QStringList lines = readLines().value();
    // startsWith allows more text after the version number.
    QVERIFY(versionLabel(lines).startsWith(QLatin1String("HTML-VERSION 4.01")));
    // Nothing in it for the wizard to pass over.
    QCOMPARE(described(TagLibrary::survey(lines).skipped), QStringList{});

    // Every element of HTML 4.01, each once, upper case, ready for all three readers.
    const QStringList elements = QStringLiteral(
        "A ABBR ACRONYM ADDRESS APPLET AREA B BASE BASEFONT BDO BIG BLOCKQUOTE BODY BR BUTTON CAPTION CENTER "
        "CITE CODE COL COLGROUP DD DEL DFN DIR DIV DL DT EM FIELDSET FONT FORM FRAME FRAMESET H1 H2 H3 H4 H5 H6 "
        "HEAD HR HTML I IFRAME IMG INPUT INS ISINDEX KBD LABEL LEGEND LI LINK MAP MENU META NOFRAMES NOSCRIPT "
        "OBJECT OL OPTGROUP OPTION P PARAM PRE Q S SAMP SCRIPT SELECT SMALL SPAN STRIKE STRONG STYLE SUB SUP "
        "TABLE TBODY TD TEXTAREA TFOOT TH THEAD TITLE TR TT U UL VAR").split(QLatin1Char(' '));
    // With each element found below, an equal count means the wizard lists nothing else.
    QCOMPARE(wizardTagEntries(lines).size(), elements.size());
    for (const QString &e : elements) {
        const QString entry = QLatin1Char('<') + e + QLatin1Char('>');
        const std::optional<QString> line = findWizardLine(lines, entry);
        QVERIFY2(line.has_value(), qPrintable(e));
        // The syntax-help reader, given "<" plus the lower-case name, must return the same line as
        // the wizard, so no other line matching that name ignoring case may come first.
        QCOMPARE(findSyntaxHelpLine(lines, QLatin1Char('<') + e.toLower()), line);
        // The prefix test of the attribute dialog must land on the tag itself.
        QCOMPARE(findAttribDialogLine(lines, e.toLower()), line);
        // value() fails the test unless every wizard line has an "=".
        const QList<AttributeItem> items = parseAttributeList(attributeList(*line).value());
        // Each tag has at most 15 attributes, and each one must be named, have choices, be in
        // upper case and appear only once.
        QVERIFY2(items.size() <= 15, qPrintable(e));
        QSet<QString> names;
        for (const AttributeItem &a : items) {
            QVERIFY2(a.hasChoices && !a.name.isEmpty(), qPrintable(e + QLatin1Char(' ') + a.name));
            QCOMPARE(a.name, a.name.toUpper());
            QVERIFY2(!names.contains(a.name), qPrintable(e + QLatin1Char(' ') + a.name));
            names.insert(a.name);
        }
    }
    // The four placeholders stand where they fit.
    QVERIFY(findWizardLine(lines, "<A>")->contains(QStringLiteral("HREF|(länk)")));
    QVERIFY(findWizardLine(lines, "<IMG>")->contains(QStringLiteral("SRC|(bild)")));
    QVERIFY(findWizardLine(lines, "<BODY>")->contains(QStringLiteral("BGCOLOR|(#rrggbb)")));
    QVERIFY(findWizardLine(lines, "<OBJECT>")->contains(QStringLiteral("(ljudfil)")));
}

// Each row gives the lines, the expected wizard entries, the version label (empty when there is no
// ":" line) and the skipped findings in described() form, with line numbers counted from 1.
void TstTagLibrary::survey_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("good") << QStringList{":HTML-VERSION 4.01", "<A>=HREF|(länk)", "<B>=ID|(namn)"}
                          << QStringList{"<A>", "<B>"} << "HTML-VERSION 4.01" << QStringList{};
    QTest::newRow("free text, blank lines") << QStringList{"Koder för Orbelune", "", "   ", "<P>=ALIGN|left"}
                                            << QStringList{"<P>"} << "" << QStringList{"1 NoTagText"};
    QTest::newRow("tag line without =") << QStringList{"<BR>", "<HR>=SIZE|1"} << QStringList{"<BR>", "<HR>"} << ""
                                        << QStringList{"1 NoAttributes <BR>"};
    QTest::newRow("lower case tag") << QStringList{"<table>=BORDER|0"} << QStringList{"<table>"} << ""
                                    << QStringList{"1 NotUpperCase <table>"};
    QTest::newRow("item without bar") << QStringList{"<TD>=NOWRAP,ALIGN|left"} << QStringList{"<TD>"} << ""
                                      << QStringList{"1 NoChoices NOWRAP"};
    QTest::newRow("item without name") << QStringList{"<TD>=|x,ALIGN|left"} << QStringList{"<TD>"} << ""
                                       << QStringList{"1 NoName <TD>"};
    // A tag without attributes and a trailing "," are no faults.
    QTest::newRow("empty attribute list") << QStringList{"<BR>=", "<P>=ALIGN|left,"} << QStringList{"<BR>", "<P>"}
                                          << "" << QStringList{};
    QTest::newRow("empty file") << QStringList{} << QStringList{} << "" << QStringList{};
    QTest::newRow("no tag lines") << QStringList{":html-version 3.2", "bara text"} << QStringList{}
                                  << "html-version 3.2" << QStringList{"2 NoTagText"};
    // The line of over a million characters is reported as TooLong with no text and is left out of
    // the entries, while the next line is still listed.
    QTest::newRow("one megabyte line")
        << QStringList{"<A>=HREF|" + QString(1 << 20, QLatin1Char('x')), "<B>=ID|(namn)"} << QStringList{"<B>"} << ""
        << QStringList{"1 TooLong"};
    // Findings come in line order, with one NoChoices finding for each item that lacks a bar.
    QTest::newRow("several faults, in line order")
        << QStringList{"<table>=BORDER|0", "text", "<TD>=NOWRAP,WIDTH,ALIGN|left"} << QStringList{"<table>", "<TD>"}
        << "" << QStringList{"1 NotUpperCase <table>", "2 NoTagText", "3 NoChoices NOWRAP", "3 NoChoices WIDTH"};
}

void TstTagLibrary::survey()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    QFETCH(QString, version);
    QFETCH(QStringList, skipped);
    const Survey s = TagLibrary::survey(lines);
    QCOMPARE(s.entries, entries);
    QCOMPARE(s.version, version);
    QCOMPARE(described(s.skipped), skipped);
}

// The first line is MaxLineLength + 7 characters long, so the readers must skip it and return the
// good "<B>" line after it.
void TstTagLibrary::overlongLinesAreNotFound()
{
    // A runaway line must not stand in for the good line after it.
    const QString huge = QStringLiteral("<B>=ID|") + QString(MaxLineLength, QLatin1Char('x'));
    const QStringList lines{huge, "<B>=ID|(namn)"};
    QCOMPARE(findWizardLine(lines, "<B>").value(), QStringLiteral("<B>=ID|(namn)"));
    QCOMPARE(findAttribDialogLine(lines, "b").value(), QStringLiteral("<B>=ID|(namn)"));
    // The longest line still taken.
    const QString longest = QStringLiteral("<B>=ID|") + QString(MaxLineLength - 7, QLatin1Char('x'));
    QCOMPARE(longest.size(), MaxLineLength);
    QCOMPARE(findWizardLine({longest}, "<B>").value(), longest);
    QVERIFY(TagLibrary::survey({longest}).skipped.isEmpty());
}

// An empty list gives an empty report. Otherwise there is one line per finding, starting with the
// row number, then any text, and TooLong names the limit.
void TstTagLibrary::skippedReportText()
{
    QCOMPARE(skippedReport({}), QString());
    const QList<Skipped> some{{2, Skipped::Why::NoTagText, QString()},
                              {5, Skipped::Why::NoAttributes, QStringLiteral("<BR>")},
                              {7, Skipped::Why::NoChoices, QStringLiteral("NOWRAP")},
                              {9, Skipped::Why::TooLong, QString()}};
    const QStringList report = skippedReport(some).split(QLatin1Char('\n'));
    QCOMPARE(report.size(), 4);
    QVERIFY(report[0].startsWith(QStringLiteral("Rad 2: ")));
    QVERIFY(report[1].startsWith(QStringLiteral("Rad 5: <BR> ")));
    QVERIFY(report[2].contains(QStringLiteral("NOWRAP")));
    QVERIFY(report[3].contains(QString::number(MaxLineLength)));
    // A long list is cut, and says how much more there was.
    QList<Skipped> many;
    for (int i = 1; i <= 25; ++i)
        many.append({i, Skipped::Why::NoTagText, QString()});
    const QStringList cut = skippedReport(many).split(QLatin1Char('\n'));
    QCOMPARE(cut.size(), 21);
    QCOMPARE(cut.last(), QStringLiteral("... och 5 till."));
}

QTEST_MAIN(TstTagLibrary)
#include "tst_TagLibrary.moc"
