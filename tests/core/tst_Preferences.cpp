/*
 * Qt Test cases checking that each shared preference is read by a single rule, whichever place
 * reads it. For each stored text, a test compares the value from the Prefs accessor with what
 * ColorCoding uses and what the settings dialog (GlobSetup) shows after a reload. store() writes
 * into the default section, or removes the key for the "-" marker, so "missing" and "empty" are
 * tested as separate cases.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <climits>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "documents/ColorCoding.h"
#include "platform/Services.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// Each shared preference is read by one rule, whichever window reads it.
class TestPreferences : public QObject {
    Q_OBJECT

    // "-" for a key that is not stored at all.
    static void store(const char *key, const QString &value)
    {
        // An empty QString is stored as an empty value; only the "-" marker removes the key.
        if (value == "-"_L1)
            Services::settings().removeKey(defaultSection(), QString::fromUtf8(key));
        else
            Services::settings().set(defaultSection(), QString::fromUtf8(key), value);
    }

private Q_SLOTS:
    void cleanup() { GlobSetup::unload(); }

    // The settings dialog shows the limit the colour coding goes by.
    void colouringLimitReadOneWay_data()
    {
        // Only plain digits, with optional blanks around them, are accepted. Negative numbers,
        // letters, fractions and a plus sign all fall back to 50000, "0" is kept, and a number too
        // large for an int is clamped to INT_MAX.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("limit");
        QTest::newRow("negative") << u"-5"_s << 50000;
        QTest::newRow("empty") << QString() << 50000;
        QTest::newRow("missing") << u"-"_s << 50000;
        QTest::newRow("letters") << u"abc"_s << 50000;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("small") << u"50"_s << 50;
        QTest::newRow("own value") << u"99999"_s << 99999;
        QTest::newRow("blanks around") << u" 300 "_s << 300;
        QTest::newRow("fraction") << u"12.5"_s << 50000;
        QTest::newRow("plus sign") << u"+5"_s << 50000;
        QTest::newRow("beyond the largest") << u"99999999999"_s << INT_MAX;
    }

    void colouringLimitReadOneWay()
    {
        QFETCH(QString, stored);
        QFETCH(int, limit);
        TestEnv env;
        store("MaxKbColorText", stored);
        QCOMPARE(Prefs::MaxKbColorText.get(), limit);
        // What colouring uses.
        QCOMPARE(ColorCoding::colorLimit(), qint64(limit));
        // Colour tags are switched on, so shouldColor depends only on the size. With "50" stored,
        // a size of 50 is coloured and 51 is not.
        Prefs::UseColorTaggs.set(QStringLiteral("1"));
        QVERIFY(ColorCoding::shouldColor(limit));
        // The check one above the limit is run only while the limit is below INT_MAX.
        if (limit < INT_MAX)
            QVERIFY(!ColorCoding::shouldColor(qsizetype(limit) + 1));
        // What the settings dialog shows.
        QCOMPARE(GlobSetup::instance()->MaxKb->currentText(), QString::number(limit));
    }

    void colourNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // Accepted are decimal numbers from 0 to 16777215 with optional surrounding blanks;
        // anything else is unreadable.
        QTest::addColumn<int>("value");   // -1: unreadable
        QTest::newRow("black") << u"0"_s << 0;
        QTest::newRow("grey") << u"4210752"_s << 4210752;
        QTest::newRow("white") << u"16777215"_s << 16777215;
        QTest::newRow("blanks") << u" 255 "_s << 255;
        QTest::newRow("beyond white") << u"16777216"_s << -1;
        QTest::newRow("negative") << u"-1"_s << -1;
        QTest::newRow("hex") << u"FF00FF"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void colourNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const std::optional<int> read = PrefRules::parseColorNumber(text);
        QCOMPARE(read.has_value(), value >= 0);
        if (read)
            QCOMPARE(*read, value);
        // Unreadable: the declared value, the same for every reader.
        TestEnv env;
        store("EditorBackColor", text);
        // An unreadable text falls back to each key's own declared value: 16777215 for
        // EditorBackColor and 0 for ColorText.
        QCOMPARE(Prefs::EditorBackColor.get(), value >= 0 ? value : 16777215);
        store("ColorText", text);
        QCOMPARE(ColorCoding::textColor(), value >= 0 ? value : 0);
    }

    void yesNo_data()
    {
        QTest::addColumn<QString>("text");   // "-": missing
        QTest::addColumn<bool>("showTip");
        QTest::addColumn<bool>("endTags");
        // Only the exact text "1" reads as yes; " 1" and "ja" do not. A missing key takes each
        // key's own default: true for ShowTip and false for the other two.
        QTest::newRow("missing") << u"-"_s << true << false;
        QTest::newRow("one") << u"1"_s << true << true;
        QTest::newRow("zero") << u"0"_s << false << false;
        QTest::newRow("blank one") << u" 1"_s << true << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("damaged") << u"ja"_s << false << false;
    }

    void yesNo()
    {
        QFETCH(QString, text);
        QFETCH(bool, showTip);
        QFETCH(bool, endTags);
        TestEnv env;
        store("ShowTip", text);
        store("AddStopTaggs", text);
        store("ChkBrokenLinks", text);
        QCOMPARE(Prefs::ShowTip.get(), showTip);
        QCOMPARE(Prefs::AddStopTaggs.get(), endTags);
        QCOMPARE(Prefs::ChkBrokenLinks.get(), endTags);
        // The dialog's tip choice follows the same reading.
        env.prompts->answerAllWith(Answer::OK);
        // With SetupReady set and every prompt answered OK, ReloadSetup fills the dialog from the
        // store.
        state().SetupReady = true;
        GlobSetup *d = GlobSetup::instance();
        d->ReloadSetup();
        QCOMPARE(d->TipsYes->isChecked(), showTip);
    }

    // The working folder of documents never saved: the stored text as it
    // stands, "Webbsidor" in the user's documents folder only when nothing is
    // stored. The settings load puts that folder in for an empty text as well.
    void workingFolder_data()
    {
        QTest::addColumn<QString>("stored");     // "-": missing
        QTest::addColumn<QString>("inForce");    // "=": the default folder
        QTest::addColumn<QString>("afterLoad");
        QTest::newRow("missing") << u"-"_s << u"="_s << u"="_s;
        QTest::newRow("empty") << QString() << QString() << u"="_s;
        QTest::newRow("own folder") << u"/srv/webb/"_s << u"/srv/webb/"_s << u"/srv/webb/"_s;
    }

    void workingFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inForce);
        QFETCH(QString, afterLoad);
        TestEnv env;
        const QString installed = env.documentsPath() + u"/Webbsidor"_s;
        store("StandKat", stored);
        // The fallback is always "Webbsidor" in the documents path, whatever is stored.
        QCOMPARE(Prefs::StandKat.fallback(), installed);
        QCOMPARE(Prefs::StandKat.get(), inForce == "="_L1 ? installed : inForce);
        env.prompts->answerAllWith(Answer::OK);
        state().SetupReady = true;
        GlobSetup *d = GlobSetup::instance();
        d->ReloadSetup();
        const QString loaded = afterLoad == "="_L1 ? installed : afterLoad;
        // After the reload, an empty stored text has been replaced by the default folder, while a
        // folder of the user's own is kept.
        QCOMPARE(Prefs::StandKat.stored(), std::optional<QString>(loaded));
        QCOMPARE(d->StandKat->text(), loaded);
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_Preferences.moc"
