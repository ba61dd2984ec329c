#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTextEdit>

#include "support/SmallScreen.h"
#include "platform/PromptWindow.h"

using namespace Qt::StringLiterals;

namespace {

// A path as deep as an installation folder can be: 300 characters, with a
// part of 90 that has no place to break.
QString longPath()
{
    QString path = u"/home/anvandare/.local/share/Orbelune/publikationer/"_s + QString(90, u'x');
    while (path.size() < 300)
        path += u"/mapp"_s;
    return path.left(300);
}

QString describe(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Every message and input box stays inside the screen with its buttons in
// sight, its text wrapped (a path inside its parts where it must) and, when
// taller than the screen, scrolled; its buttons give the program's answers.
class TestPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staysInsideTheScreen_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");   // a MsgButtons value, for a message box
        const QString path = longPath();
        QVERIFY(path.size() == 300);
        QTest::newRow("message with a long path")
            << false << u"Fil saknas"_s << u"Filen "_s + path + u" saknas, installera om detta program!"_s
            << int(MsgButtons::YesNoCancel);
        QTest::newRow("input with a long path")
            << true << u"Namnge denna publikation"_s
            << u"Ange namn för den publikationskatalog som alla insamlade filer skall sparas under. Katalogen "
               u"skapas under strukturen \""_s + path + u"/\":"_s
            << 0;
        QString tall;
        for (int i = 1; i <= 90; ++i)
            tall += u"Rad %1 av ett långt meddelande\n"_s.arg(i);
        QTest::newRow("message taller than the screen") << false << u"Publikationsinformation"_s << tall
                                                        << int(MsgButtons::OKCancel);
        QTest::newRow("input taller than the screen") << true << u"Ange namn"_s << tall << 0;
        QTest::newRow("message with a long title") << false << QString(200, u'T') << u"Kort."_s
                                                   << int(MsgButtons::OK);
    }
    void staysInsideTheScreen()
    {
        QFETCH(bool, input);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1024, 768));
        std::unique_ptr<PromptWindow> w =
            input ? PromptWindow::input(text, title, path())
                  : PromptWindow::message({title, text, MsgIcon::Exclamation, MsgButtons(buttons), 0, true});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(describe(w->frameGeometry())));
        const QRect inside = w->rect();
        QVERIFY(!w->buttons().isEmpty());
        for (QPushButton *b : w->buttons()) {
            QVERIFY(b->isVisible());
            const QRect r(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            QVERIFY2(inside.contains(r), qPrintable(b->text() + u' ' + describe(r)));
            QVERIFY(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
        }
        if (QLineEdit *field = w->field()) {
            QVERIFY(inside.contains(QRect(field->mapTo(w.get(), QPoint(0, 0)), field->size())));
            QCOMPARE(field->text(), path());
        }
        // Every line of the text fits the width; what the height cannot hold scrolls.
        QTextEdit *view = w->textView();
        QCOMPARE(view->toPlainText(), text);
        QVERIFY(inside.contains(QRect(view->mapTo(w.get(), QPoint(0, 0)), view->size())));
        QVERIFY2(view->document()->size().width() <= view->viewport()->width(),
                 qPrintable(QString::number(view->document()->size().width())));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        if (view->document()->size().height() > view->viewport()->height())
            QVERIFY(view->verticalScrollBar()->isVisible());
    }

    // A short message keeps a small box, and its text shows whole, as text:
    // nothing in it is taken for markup.
    void shortTextIsPlain()
    {
        std::unique_ptr<PromptWindow> w =
            PromptWindow::message({u"Fel"_s, u"<b>Ingen fil markerad!</b>"_s, MsgIcon::Exclamation});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->textView()->toPlainText(), u"<b>Ingen fil markerad!</b>"_s);
        QVERIFY(!w->textView()->verticalScrollBar()->isVisible());
        QVERIFY(w->width() < 600);
    }

    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("escape");
        QTest::addColumn<int>("enter");
        QTest::newRow("OK") << int(MsgButtons::OK) << 0 << QStringList{u"OK"_s} << QList<int>{Answer::OK}
                            << int(Answer::OK) << int(Answer::OK);
        QTest::newRow("OK, Avbryt") << int(MsgButtons::OKCancel) << 0 << QStringList{u"OK"_s, u"Avbryt"_s}
                                    << QList<int>{Answer::OK, Answer::Cancel} << int(Answer::Cancel)
                                    << int(Answer::OK);
        QTest::newRow("Ja, Nej with Nej the default")
            << int(MsgButtons::YesNo) << int(Answer::No) << QStringList{u"Ja"_s, u"Nej"_s}
            << QList<int>{Answer::Yes, Answer::No} << int(Answer::No) << int(Answer::No);
        QTest::newRow("Ja, Nej, Avbryt") << int(MsgButtons::YesNoCancel) << 0
                                         << QStringList{u"Ja"_s, u"Nej"_s, u"Avbryt"_s}
                                         << QList<int>{Answer::Yes, Answer::No, Answer::Cancel}
                                         << int(Answer::Cancel) << int(Answer::Yes);
        QTest::newRow("Försök igen, Avbryt")
            << int(MsgButtons::RetryCancel) << 0 << QStringList{u"Försök igen"_s, u"Avbryt"_s}
            << QList<int>{Answer::Retry, Answer::Cancel} << int(Answer::Cancel) << int(Answer::Retry);
    }
    void answers()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, answers);
        QFETCH(int, escape);
        QFETCH(int, enter);
        const MessageRequest request{u"Fråga"_s, u"Vill du?"_s, MsgIcon::Question, MsgButtons(buttons), defaultButton};
        for (int i = 0; i < answers.size(); ++i) {
            std::unique_ptr<PromptWindow> w = PromptWindow::message(request);
            QCOMPARE(w->buttons().size(), texts.size());
            QCOMPARE(w->buttons().at(i)->text(), texts.at(i));
            w->show();
            w->buttons().at(i)->click();
            QCOMPARE(w->result(), answers.at(i));
            QVERIFY(!w->isVisible());
        }
        std::unique_ptr<PromptWindow> w = PromptWindow::message(request);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(w->result(), escape);
        w = PromptWindow::message(request);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(w->result(), enter);
    }

    void inputAnswers()
    {
        std::unique_ptr<PromptWindow> w = PromptWindow::input(u"Ange namn:"_s, u"Namn"_s, u"förslag"_s);
        QCOMPARE(w->field()->text(), u"förslag"_s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->field()->setText(u"Min sajt"_s);
        QTest::keyClick(w->field(), Qt::Key_Return);
        QCOMPARE(w->result(), int(Answer::OK));
        w = PromptWindow::input(u"Ange namn:"_s, u"Namn"_s, QString());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w->field(), Qt::Key_Escape);
        QCOMPARE(w->result(), int(Answer::Cancel));
        w = PromptWindow::input(u"Ange namn:"_s, u"Namn"_s, QString());
        QCOMPARE(w->button(Answer::Cancel)->text(), u"Avbryt"_s);
        w->button(Answer::OK)->click();
        QCOMPARE(w->result(), int(Answer::OK));
    }

private:
    static QString path() { return longPath(); }
};

int main(int argc, char *argv[])
{
    // The boxes must fit a small screen: 1024 x 768.
    const SmallScreen screen(1024, 768);
    QApplication app(argc, argv);
    TestPrompts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Prompts.moc"
