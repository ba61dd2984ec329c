#include "platform/QtCatalogue.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

class tst_QtCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockButtonsSpeakSwedish_data();
    void stockButtonsSpeakSwedish();
    void qtDialogsSpeakSwedish();
};

void tst_QtCatalogue::stockButtonsSpeakSwedish_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Avbryt");
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("Stäng");
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << QStringLiteral("Spara");
}

void tst_QtCatalogue::stockButtonsSpeakSwedish()
{
    static const bool loaded = installSwedishQtCatalogue();
    QVERIFY(loaded);
    QFETCH(int, button);
    QFETCH(QString, caption);
    QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
    QPushButton *b = box.button(QDialogButtonBox::StandardButton(button));
    QVERIFY(b);
    QCOMPARE(b->text().remove(QLatin1Char('&')), caption);
}

static QStringList textsOf(const QWidget &w)
{
    QStringList out;
    for (const QLabel *l : w.findChildren<QLabel *>())
        out << l->text();
    for (const QAbstractButton *b : w.findChildren<QAbstractButton *>())
        out << b->text();
    for (const QGroupBox *g : w.findChildren<QGroupBox *>())
        out << g->title();
    return out;
}

// The texts Qt's own font, folder and print windows show in English
// unless Swedish is supplied for them.
void tst_QtCatalogue::qtDialogsSpeakSwedish()
{
    QVERIFY(installSwedishQtCatalogue());
    const QStringList english{QStringLiteral("Cancel"), QStringLiteral("Look in:"), QStringLiteral("&Choose"),
                              QStringLiteral("Font st&yle"), QStringLiteral("Effects"), QStringLiteral("&Print"),
                              QStringLiteral("P&roperties"), QStringLiteral("Location:"), QStringLiteral("Copies:"),
                              QStringLiteral("Printer")};
    QFileDialog folder;
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    QFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    QPrinter printer;
    QPrintDialog print(&printer);
    for (QWidget *w : std::initializer_list<QWidget *>{&folder, &font, &print}) {
        const QStringList texts = textsOf(*w);
        QVERIFY(!texts.isEmpty());
        for (const QString &e : english)
            QVERIFY2(!texts.contains(e), qPrintable(QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(": ") + e));
    }
}

QTEST_MAIN(tst_QtCatalogue)
#include "tst_QtCatalogue.moc"
