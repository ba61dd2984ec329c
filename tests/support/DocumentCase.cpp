/*
 * Serves test programs that work in document windows. start() makes a TestEnv and shows the main
 * window once, and stop() tears both down. Each case calls freshState() before freshDocument(),
 * and closeDocuments() after. freshState resets the application state, the font lists and the
 * preferences tests switch, then installs a new FakePrompts and keeps a pointer to it.
 * closeDocuments clears the modal driver, deletes every MDI sub-window and flushes deferred
 * deletes. colourMask turns each character's foreground colour in a RichEdit into one letter.
 */
#include "DocumentCase.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextCursor>

#include "commands/FontLists.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

DocumentCase::DocumentCase() = default;

DocumentCase::~DocumentCase() = default;

void DocumentCase::start()
{
    m_env = std::make_unique<TestEnv>();
    MDIForm1::instance()->show();
}

void DocumentCase::stop()
{
    MDIForm1::destroyInstance();
    m_env.reset();
    // The prompts object was moved into Services, so here the pointer is only forgotten.
    m_prompts = nullptr;
}

FakePrompts *DocumentCase::freshState()
{
    AppState::reset();
    SetDocumentActivation(false);
    ResetFontCombos();
    // The preferences a test switches start at their defaults again.
    for (const auto *pref : {&Prefs::UseColorTaggs, &Prefs::AutoCopyYes, &Prefs::BrYes, &Prefs::KonvSweCharYes,
                             &Prefs::SyntaxHelp, &Prefs::AssistanceHelp})
        Services::settings().removeKey(pref->sectionName(), pref->keyName());
    for (const auto *pref : {&Prefs::ColorTagg, &Prefs::ColorRem, &Prefs::ColorImg, &Prefs::ColorLink})
        Services::settings().removeKey(pref->sectionName(), pref->keyName());
    auto prompts = std::make_unique<FakePrompts>();
    // The raw pointer is taken before the unique_ptr is moved into Services, so tests can still
    // script the prompts Services now owns.
    m_prompts = prompts.get();
    Services::setPrompts(std::move(prompts));
    return m_prompts;
}

Form1 *DocumentCase::freshDocument()
{
    Form1 *f = NewDocument();
    // qVerify and qCompare are called directly because the QVERIFY and QCOMPARE macros return void
    // from the enclosing function, and this one returns a pointer.
    if (!QTest::qVerify(f != nullptr, "NewDocument()", "", __FILE__, __LINE__))
        return nullptr;
    if (!QTest::qCompare(ActiveDocument(), f, "ActiveDocument()", "NewDocument()", __FILE__, __LINE__))
        return nullptr;
    return f;
}

void DocumentCase::closeDocuments()
{
    // With no driver, a modal dialog raised while the windows close fails the test instead of
    // being worked by the previous case's driver.
    if (m_env)
        m_env->modal->driver = nullptr;
    qDeleteAll(MDIForm1::instance()->mdiArea->subWindowList());
    ResetDocumentSlots();
    // Windows closed by deleteLater are destroyed now, so the next case does not see them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString colourMask(RichEdit *ed, int textColour)
{
    const int tag = Prefs::ColorTagg.get(), link = Prefs::ColorLink.get(), img = Prefs::ColorImg.get(),
              rem = Prefs::ColorRem.get();
    QString mask;
    const int n = ed->textLength();
    QTextCursor c(ed->document());
    for (int i = 0; i < n; ++i) {
        // A cursor's charFormat is that of the character before it, so position i + 1 reads
        // character i.
        c.setPosition(i + 1);
        const QBrush b = c.charFormat().foreground();
        // A character with no foreground brush counts as colour 0.
        const int col = b.style() == Qt::NoBrush ? 0 : RichEdit::toColorNumber(b.color());
        if (col == tag)
            mask += QLatin1Char('T');
        else if (col == link)
            mask += QLatin1Char('L');
        else if (col == img)
            mask += QLatin1Char('I');
        else if (col == rem)
            mask += QLatin1Char('R');
        else if (col == textColour)
            mask += QLatin1Char('.');
        else
            mask += QLatin1Char('?');
    }
    return mask;
}
