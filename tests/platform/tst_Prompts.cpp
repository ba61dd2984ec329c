/*
 * Drives PromptWindow message and input boxes, and QtPrompts::messageBox, on a 1024 x 768 screen
 * made in main. The checks cover placement, size, wrapping, scrolling and which Answer each
 * button, Enter, Escape or letter key gives. Each check builds a fresh window, shows it, waits
 * until it is exposed or active, then reads its buttons, field, text view and result. A QtPrompts
 * box runs its own modal loop, so those checks act from a zero-delay timer that fires inside that
 * loop and finds the box as the active modal widget.
 */
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QPointer>
#include <QScopeGuard>
#include <cmath>

#include "support/SmallScreen.h"
#include "platform/Controls.h"
#include "platform/PromptWindow.h"

using namespace Qt::StringLiterals;

namespace {

// A path as deep as an installation folder can be: 300 characters, with a
// part of 90 that has no place to break.
QString longPath()
{
    // The prefix is 52 characters and the run of x adds 90, 142 in all. Thirty-two "/mapp" parts
    // bring it to 302, and left(300) cuts the last part to "/ma".
    QString path = u"/home/anvandare/.local/share/Orbelune/publikationer/"_s + QString(90, u'x');
    while (path.size() < 300)
        path += u"/mapp"_s;
    return path.left(300);
}

// Writes a rectangle as "x,y wxh", for example "0,0 400x300", so a failed check shows where a
// window or button lay.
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
        // Fails at once if the available area is not the 1024 x 768 screen made in main, since
        // every containment check below is measured against it.
        QCOMPARE(area.size(), QSize(1024, 768));
        std::unique_ptr<PromptWindow> w =
            input ? PromptWindow::input(text, title, path())
                  : PromptWindow::message({title, text, MsgIcon::Exclamation, MsgButtons(buttons), 0, true});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // frameGeometry includes the window frame, so the whole box and not only its content must
        // lie inside the available area.
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(describe(w->frameGeometry())));
        const QRect inside = w->rect();
        QVERIFY(!w->buttons().isEmpty());
        for (QPushButton *b : w->buttons()) {
            QVERIFY(b->isVisible());
            // mapTo gives the button's top-left corner in the window's coordinates, where rect()
            // starts at 0,0. The next check repeats this against the screen in global coordinates.
            const QRect r(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            QVERIFY2(inside.contains(r), qPrintable(b->text() + u' ' + describe(r)));
            QVERIFY(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
        }
        // Only an input box has a field; a message box gives null here and skips these checks. The
        // field starts with the text passed to PromptWindow::input, here the 300-character path.
        if (QLineEdit *field = w->field()) {
            QVERIFY(inside.contains(QRect(field->mapTo(w.get(), QPoint(0, 0)), field->size())));
            QCOMPARE(field->text(), path());
        }
        // Every line of the text fits the width; what the height cannot hold scrolls.
        QTextEdit *view = w->textView();
        QCOMPARE(view->toPlainText(), text);
        QVERIFY(inside.contains(QRect(view->mapTo(w.get(), QPoint(0, 0)), view->size())));
        // A document no wider than the viewport, and a horizontal range of zero, mean the
        // 90-character run of x was broken rather than left to scroll sideways.
        QVERIFY2(view->document()->size().width() <= view->viewport()->width(),
                 qPrintable(QString::number(view->document()->size().width())));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // The vertical bar must show only when the text is taller than the viewport, as with the
        // 90-line rows.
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
        // Had the text been read as rich text, toPlainText would have dropped the tags, so getting
        // them back proves it was shown as plain text.
        QCOMPARE(w->textView()->toPlainText(), u"<b>Ingen fil markerad!</b>"_s);
        QVERIFY(!w->textView()->verticalScrollBar()->isVisible());
        // One short line needs no vertical bar and keeps the window under 600 pixels wide.
        QVERIFY(w->width() < 600);
    }

    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("answers");
        // Escape is expected to give Cancel where the box has it, otherwise No, and OK when OK is
        // the only button.
        QTest::addColumn<int>("escape");
        QTest::addColumn<int>("enter");
        // Each button with its underlined letter ("&").
        QTest::newRow("OK") << int(MsgButtons::OK) << 0 << QStringList{u"&OK"_s} << QList<int>{Answer::OK}
                            << int(Answer::OK) << int(Answer::OK);
        QTest::newRow("OK, Avbryt") << int(MsgButtons::OKCancel) << 0 << QStringList{u"&OK"_s, u"&Avbryt"_s}
                                    << QList<int>{Answer::OK, Answer::Cancel} << int(Answer::Cancel)
                                    << int(Answer::OK);
        // Only this row passes a default button. With 0, the other rows expect Enter to give the
        // first button, so here Enter gives No instead of Yes.
        QTest::newRow("Ja, Nej with Nej the default")
            << int(MsgButtons::YesNo) << int(Answer::No) << QStringList{u"&Ja"_s, u"&Nej"_s}
            << QList<int>{Answer::Yes, Answer::No} << int(Answer::No) << int(Answer::No);
        QTest::newRow("Ja, Nej, Avbryt") << int(MsgButtons::YesNoCancel) << 0
                                         << QStringList{u"&Ja"_s, u"&Nej"_s, u"&Avbryt"_s}
                                         << QList<int>{Answer::Yes, Answer::No, Answer::Cancel}
                                         << int(Answer::Cancel) << int(Answer::Yes);
        QTest::newRow("Försök igen, Avbryt")
            << int(MsgButtons::RetryCancel) << 0 << QStringList{u"&Försök igen"_s, u"&Avbryt"_s}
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
        // Clicking a button closes the window, so each button gets a freshly built window, and its
        // text at position i is checked together with the Answer it gives.
        for (int i = 0; i < answers.size(); ++i) {
            std::unique_ptr<PromptWindow> w = PromptWindow::message(request);
            QCOMPARE(w->buttons().size(), texts.size());
            QCOMPARE(w->buttons().at(i)->text(), texts.at(i));
            w->show();
            w->buttons().at(i)->click();
            QCOMPARE(w->result(), answers.at(i));
            QVERIFY(!w->isVisible());
        }
        // Escape and Return each go to a new window, so the second key never reaches a box that is
        // already answered.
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

    // Alt and a button's letter answer as that button, in every set of
    // buttons, and in a message box the plain letter does too; no two
    // buttons of a box share a letter.
    void letterKeys_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("letters");   // the underlined letter of each button, in order
        QTest::newRow("OK") << int(MsgButtons::OK) << u"O"_s;
        QTest::newRow("OK, Avbryt") << int(MsgButtons::OKCancel) << u"OA"_s;
        QTest::newRow("Ja, Nej") << int(MsgButtons::YesNo) << u"JN"_s;
        QTest::newRow("Ja, Nej, Avbryt") << int(MsgButtons::YesNoCancel) << u"JNA"_s;
        QTest::newRow("Försök igen, Avbryt") << int(MsgButtons::RetryCancel) << u"FA"_s;
    }
    void letterKeys()
    {
        QFETCH(int, buttons);
        QFETCH(QString, letters);
        const MessageRequest request{u"Fråga"_s, u"Vill du?"_s, MsgIcon::Question, MsgButtons(buttons), 0};
        // promptButtons gives each button's text and answer for a set of buttons. Each text must
        // hold exactly one '&', the character after it, uppercased, is that button's letter, and
        // the QSet catches a letter seen twice in one box.
        const QList<PromptButton> wanted = promptButtons(MsgButtons(buttons));
        QCOMPARE(wanted.size(), letters.size());
        QSet<QChar> seen;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const QString &text = wanted.at(i).text;
            QCOMPARE(text.count(u'&'), 1);
            const QChar letter = text.at(text.indexOf(u'&') + 1).toUpper();
            QCOMPARE(letter, letters.at(i));
            QVERIFY2(!seen.contains(letter), qPrintable(text));
            seen.insert(letter);
        }
        // The same letters are pressed first with Alt, then with no modifier, each on a new
        // window. The key is the lowercase Latin-1 letter, so "F" of "Försök igen" is sent as 'f'.
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
            for (qsizetype i = 0; i < wanted.size(); ++i) {
                std::unique_ptr<PromptWindow> w = PromptWindow::message(request);
                w->show();
                QVERIFY(QTest::qWaitForWindowActive(w.get()));
                const char key = letters.at(i).toLower().toLatin1();
                QTest::keyClick(w.get(), key, modifiers);
                // QTRY_VERIFY keeps the event loop running until the window hides, which allows
                // for an answer given after keyClick returns.
                QTRY_VERIFY(!w->isVisible());
                QCOMPARE(w->result(), wanted.at(i).answer);
            }
        }
    }

    // A message with a list answers the same letters.
    void letterKeysWithAList()
    {
        QtPrompts prompts;
        int shown = 0;
        // messageBox returns only once the box is answered. This timer fires inside the box's
        // loop, checks its button texts and presses N, which must come back as Answer::No.
        QTimer::singleShot(0, [&shown] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            ++shown;
            QStringList texts;
            for (QPushButton *b : d->findChildren<QPushButton *>())
                texts << b->text();
            QCOMPARE(texts, (QStringList{u"&Ja"_s, u"&Nej"_s, u"&Avbryt"_s}));
            QTest::keyClick(d, Qt::Key_N);
        });
        QCOMPARE(prompts.messageBox({u"Fråga"_s, u"Ta med filerna?"_s, MsgIcon::Question, MsgButtons::YesNoCancel, 0,
                                     false, {u"/a.gif"_s, u"/b.gif"_s}}),
                 int(Answer::No));
        // Proves the timer ran while the box was open, exactly once.
        QCOMPARE(shown, 1);
    }

    // A question with a list is answered and scrolled as a tall text is:
    // the keys that scroll a text scroll the list while the focus stays on
    // a button, and a plain letter answers whatever was pressed before.
    void keysOfAQuestionWithAList_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("after");   // where the list stands, or the answer given
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("Page Down") << QList<int>{Qt::Key_PageDown} << u"one page"_s;
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << u"one row"_s;
        QTest::newRow("Ctrl+End") << QList<int>{ctrl | Qt::Key_End} << u"end"_s;
        QTest::newRow("Page Down, Page Down, Page Up")
            << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << u"one page"_s;
        QTest::newRow("Ctrl+End, Ctrl+Home, Down")
            << QList<int>{ctrl | Qt::Key_End, ctrl | Qt::Key_Home, Qt::Key_Down} << u"one row"_s;
        QTest::newRow("Down, Down, Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << u"one row"_s;
        QTest::newRow("Down, n") << QList<int>{Qt::Key_Down, Qt::Key_N} << u"Nej"_s;
        QTest::newRow("Down, j") << QList<int>{Qt::Key_Down, Qt::Key_J} << u"Ja"_s;
    }
    void keysOfAQuestionWithAList()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, after);
        // Eighty paths make the list scroll past one page; the callback checks this before
        // pressing any key.
        QStringList outside;
        for (int i = 1; i <= 80; ++i)
            outside << u"/home/anvandare/bilder/semester/bild%1.jpg"_s.arg(i);
        QtPrompts prompts;
        QString stood;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            const QPointer<QDialog> open(d);
            // If a check in the callback fails and returns early, or the keys leave the box open,
            // this guard rejects the box, so messageBox returns instead of waiting forever.
            const auto closeAnyway = qScopeGuard([open] {
                if (open && open->isVisible())
                    open->reject();
            });
            looked = true;
            auto *list = d->findChild<QListWidget *>();
            QVERIFY(list);
            QCOMPARE(list->count(), 80);
            QScrollBar *bar = list->verticalScrollBar();
            QVERIFY(bar->maximum() > bar->pageStep());
            QCOMPARE(bar->value(), 0);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            for (const int key : keys) {
                if (!open || !open->isVisible())
                    break;
                // Each row packs a modifier and a key into one int, such as ctrl | Qt::Key_End,
                // and the modifier mask splits them apart again. Keys go to whichever widget has
                // the focus at the time, and the loop stops once a letter has closed the box.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                                Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
            }
            // A box closed by a letter leaves stood empty, which the answer rows require.
            if (!open || !open->isVisible())
                return;
            // The focus stayed where it was: on a button, never in the list.
            QCOMPARE(QApplication::focusWidget(), focus);
            // The list's place is named from the scroll bar: 0 is top, the maximum is end, one
            // pageStep is one page and one singleStep is one row. Any other value is kept as a
            // number so a failed comparison shows it. For example, Page Down, Page Down, Page Up
            // ends at one page.
            if (bar->value() == 0)
                stood = u"top"_s;
            else if (bar->value() == bar->maximum())
                stood = u"end"_s;
            else if (bar->value() == bar->pageStep())
                stood = u"one page"_s;
            else if (bar->value() == bar->singleStep())
                stood = u"one row"_s;
            else
                stood = QString::number(bar->value());
        });
        // Answer::No is the default, so in the "Down, j" row a Yes can come only from the letter.
        const int answer =
            prompts.messageBox({u"Filer utanför webbplatsen"_s, u"Sidorna använder filer utanför webbplatsens mapp. "
                                                                  u"Ska de publiceras?"_s,
                                MsgIcon::Question, MsgButtons::YesNo, Answer::No, false, outside});
        QVERIFY(looked);
        // For the answer rows the box must have closed before any position was recorded; the other
        // rows compare where the list stood.
        if (after == u"Ja"_s || after == u"Nej"_s) {
            QVERIFY2(stood.isEmpty(), qPrintable(u"still open, the list at "_s + stood));
            QCOMPARE(answer, after == u"Ja"_s ? int(Answer::Yes) : int(Answer::No));
        } else {
            QCOMPARE(stood, after);
        }
    }

    // A plain letter typed into an input box is the field's, also while a
    // button has the focus: it never answers as the button's letter.
    void plainLetterOnAnInputBoxButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("OK") << int(Answer::OK);
        QTest::newRow("Avbryt") << int(Answer::Cancel);
    }
    void plainLetterOnAnInputBoxButton()
    {
        QFETCH(int, button);
        std::unique_ptr<PromptWindow> w = PromptWindow::input(u"Ange ettikett:"_s, u"NY ETTIKETT"_s, u"Namn"_s);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // TabFocusReason moves the focus to the button as a Tab press would. The plain letters O,
        // A, J and N are then sent to the button itself.
        w->button(button)->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), w->button(button));
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_A, Qt::Key_J, Qt::Key_N})
            QTest::keyClick(w->button(button), key);
        QVERIFY(w->isVisible());
        // A result of 0 means no answer yet. None of the letters answered, and the field still
        // starts with "Namn".
        QCOMPARE(w->result(), 0);
        QVERIFY(w->field()->text().startsWith(u"Namn"_s));
        // Alt and the letter still answer.
        QTest::keyClick(w->button(button), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(Answer::Cancel));
    }

    // A box is as wide as its title needs, also where its text is shorter
    // than its buttons or its field.
    void roomForTheTitle_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("input, short prompt") << true << u"NY ETTIKETT"_s << u"Ange ettikett:"_s;
        QTest::newRow("input, prompt as wide as the buttons") << true << u"NYTT ANTAL RADER"_s << u"Ange antal:"_s;
        QTest::newRow("message, short text") << false << u"RADERA TEXT I KOLUMN"_s << u"Radera?"_s;
    }
    void roomForTheTitle()
    {
        QFETCH(bool, input);
        QFETCH(QString, title);
        QFETCH(QString, text);
        std::unique_ptr<PromptWindow> w =
            input ? PromptWindow::input(text, title, QString())
                  : PromptWindow::message({title, text, MsgIcon::Question, MsgButtons::YesNo, 0});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The box must be at least as wide as titleBarWidth gives for its title, even when its
        // prompt, buttons or field would fit in less.
        QVERIFY2(w->width() >= titleBarWidth(title),
                 qPrintable(u"%1 < %2"_s.arg(w->width()).arg(titleBarWidth(title))));
        // And no wider than the title or the text asks.
        QVERIFY2(w->width() <= std::max(titleBarWidth(title), 520 + 200), qPrintable(QString::number(w->width())));
    }

    // A text that scrolls scrolls with the keys that scroll a text, while a
    // button keeps the focus: Enter still gives the default, Escape Cancel.
    void keysScrollATallText_data()
    {
        QTest::addColumn<bool>("input");
        QTest::newRow("message") << false;
        QTest::newRow("input") << true;
    }
    void keysScrollATallText()
    {
        QFETCH(bool, input);
        QString tall;
        for (int i = 1; i <= 120; ++i)
            tall += u"Rad %1 av ett långt meddelande\n"_s.arg(i);
        // Builds and shows a fresh window holding the 120-line text: either an input box with
        // "namn" in its field, or a message box with OK and Cancel. A second call is needed
        // because Return closes the first window.
        const auto open = [&] {
            std::unique_ptr<PromptWindow> w =
                input ? PromptWindow::input(tall, u"Ange namn"_s, u"namn"_s)
                      : PromptWindow::message({u"Information"_s, tall, MsgIcon::Information, MsgButtons::OKCancel, 0});
            w->show();
            return w;
        };
        std::unique_ptr<PromptWindow> w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The focus starts in the field of an input box and on OK in a message box, and every
        // scroll key below goes to that widget rather than to the text view.
        QCOMPARE(focus, input ? static_cast<QWidget *>(w->field()) : static_cast<QWidget *>(w->button(Answer::OK)));
        QScrollBar *bar = w->textView()->verticalScrollBar();
        QVERIFY(bar->maximum() > bar->pageStep());
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(focus, Qt::Key_PageDown);
        // Page Down moves one pageStep and Down one singleStep, so the value is their sum; Up and
        // Page Up then bring it back to 0.
        QCOMPARE(bar->value(), bar->pageStep());
        QTest::keyClick(focus, Qt::Key_Down);
        QCOMPARE(bar->value(), bar->pageStep() + bar->singleStep());
        QTest::keyClick(focus, Qt::Key_Up);
        QTest::keyClick(focus, Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
        // Ctrl+End and Ctrl+Home scroll the text only in a message box. The last Ctrl+End leaves
        // the text at its end before Return is pressed.
        if (!input) {
            // The field keeps Ctrl+End and Ctrl+Home for itself.
            QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(bar->value(), bar->maximum());
            QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(bar->value(), 0);
            QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
        }
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), focus);
        // Return still gives OK after scrolling, and the field still holds "namn", so no scroll
        // key typed into it.
        QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(Answer::OK));
        if (input)
            QCOMPARE(w->field()->text(), u"namn"_s);

        w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(w->textView()->verticalScrollBar()->value() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(w->result(), int(Answer::Cancel));
    }

    // A box is sized to its text: a text the screen can hold shows whole,
    // without a scroll bar, and a long title widens the box as far as the
    // screen allows.
    void sizedToItsText_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QString thirty;
        for (int i = 1; i <= 30; ++i)
            thirty += u"Rad %1: publicerad fil\n"_s.arg(i);
        // Dropping the trailing newline leaves 29 newlines between 30 lines, so the line count
        // below, newlines plus one, is 30.
        thirty.chop(1);
        const QString longTitle =
            u"Filen index.htm i publikationen Familjens sidor kunde inte kopieras till den valda publikationsmappen"_s;
        QVERIFY(longTitle.size() >= 100);
        QTest::newRow("thirty lines") << false << u"Publicering"_s << thirty;
        QTest::newRow("thirty lines, input") << true << u"Ange namn"_s << thirty;
        // The long title has 101 characters and the suffix adds 17, giving 118.
        QTest::newRow("a title of 120 characters") << false << longTitle + u" (andra försöket)"_s << u"Kort."_s;
        QTest::newRow("a title of 120 characters, input") << true << longTitle + u" (andra försöket)"_s << u"Namn:"_s;
        // Replacing each of the 20 spaces with the long title repeats it 20 times, 2020
        // characters, far wider than the screen.
        QTest::newRow("a title wider than the screen") << false << QString(20, u' ').replace(u' ', longTitle)
                                                       << u"Kort."_s;
    }
    void sizedToItsText()
    {
        QFETCH(bool, input);
        QFETCH(QString, title);
        QFETCH(QString, text);
        std::unique_ptr<PromptWindow> w =
            input ? PromptWindow::input(text, title, QString())
                  : PromptWindow::message({title, text, MsgIcon::Information, MsgButtons::OK, 0});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(w->frameGeometry()));
        QTextEdit *view = w->textView();
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        QVERIFY(!view->verticalScrollBar()->isVisible());
        QVERIFY2(view->document()->size().height() <= view->viewport()->height(),
                 qPrintable(u"%1 > %2"_s.arg(view->document()->size().height()).arg(view->viewport()->height())));
        // Each line of the text on a line of its own: none wraps.
        int lines = 0;
        // Summing the laid-out lines of every block gives the lines on screen. Matching the
        // newline count plus one means no line wrapped.
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
            lines += b.layout()->lineCount();
        QCOMPARE(lines, text.count(u'\n') + 1);
        // The title: the width it takes, or the whole screen.
        const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(title);
        // A title narrower than the screen width less 100, that is under 924 pixels, must fit the
        // box. A wider one must bring the frame to within 40 pixels of the full 1024.
        if (titleWidth < area.width() - 100)
            QVERIFY2(w->width() >= titleWidth, qPrintable(u"%1 < %2"_s.arg(w->width()).arg(titleWidth)));
        else
            QVERIFY2(w->frameGeometry().width() >= area.width() - 40, qPrintable(QString::number(w->width())));
    }

    void inputAnswers()
    {
        // The third argument is the field's starting text. Return pressed in the field answers OK.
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
        QCOMPARE(w->button(Answer::Cancel)->text(), u"&Avbryt"_s);
        // Clicking OK answers even on a window that was never shown.
        w->button(Answer::OK)->click();
        QCOMPARE(w->result(), int(Answer::OK));

        // Alt and the letter answer; a plain letter is typed into the field.
        w = PromptWindow::input(u"Ange namn:"_s, u"Namn"_s, QString());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Plain A and O, the letters of Avbryt and OK, are typed into the field as "ao" and answer
        // nothing. With Alt, A gives Cancel and O gives OK, and the field keeps its text.
        QTest::keyClick(w->field(), Qt::Key_A);
        QTest::keyClick(w->field(), Qt::Key_O);
        QVERIFY(w->isVisible());
        QCOMPARE(w->field()->text(), u"ao"_s);
        QTest::keyClick(w->field(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(Answer::Cancel));
        w = PromptWindow::input(u"Ange namn:"_s, u"Namn"_s, u"Min sajt"_s);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w->field(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(Answer::OK));
        QCOMPARE(w->field()->text(), u"Min sajt"_s);
    }

private:
    // Gives the test functions the 300-character path, which the field checks compare against.
    static QString path() { return longPath(); }
};

// main is written out so that the SmallScreen is made before the QApplication and outlives it.
// staysInsideTheScreen checks that this screen gives a 1024 x 768 area.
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
