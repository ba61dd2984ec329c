/*
 * Gives each document test a shown main window with a "docList" band and a "Statusrad" status band
 * holding "DocRed" and "RowCount". The band and each tool are created only when missing, so the
 * main window instance can be reused. Document slots are reset on construction and destruction.
 * The static helpers act on whatever main window exists, so tests can close, activate and type
 * into documents the way a user would.
 */
#pragma once
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "core/base/AppState.h"
#include "core/shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/TestEnv.h"

// A main window with the document band and the status band's tools, fresh
// slots and fakes for every prompt and dialog.
struct DocFixture {
    TestEnv env;
    MDIForm1 *main = nullptr;

    DocFixture()
    {
        ResetDocumentSlots();
        main = MDIForm1::instance();
        CommandBar *bar = main->barMain;
        if (!bar->band(QStringLiteral("docList")))
            bar->addBand(QStringLiteral("docList"));
        CommandBand *status = bar->band(QStringLiteral("Statusrad"));
        if (!status)
            status = bar->addBand(QStringLiteral("Statusrad"), CommandBand::Kind::Status);
        for (const QString &name : {QStringLiteral("DocRed"), QStringLiteral("RowCount")})
            if (!status->tool(name))
                status->insertTool(bar->createTool(name));
        state().ActivateEnabled = true;
        main->resize(1000, 700);
        main->show();
        // A window that is not exposed only gives a warning; the fixture is still built.
        if (!QTest::qWaitForWindowExposed(main))
            qWarning("main window not exposed");
    }

    ~DocFixture()
    {
        state().ClosingAllNoSave = true;
        MDIForm1::destroyInstance();
        ResetDocumentSlots();
        // Flushes deferred deletions so the destroyed main window and its documents are really
        // gone before the next fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CommandBand *docBand() const { return main->barMain->band(QStringLiteral("docList")); }
    CommandTool *statusTool(const QString &name) const
    {
        // Relies on the constructor having created the "Statusrad" band.
        return main->barMain->band(QStringLiteral("Statusrad"))->tool(name);
    }
    QStringList docCaptions() const
    {
        QStringList out;
        for (CommandTool *t : docBand()->tools())
            out << t->caption();
        return out;
    }
    QStringList pressedTips() const
    {
        QStringList out;
        for (CommandTool *t : docBand()->tools())
            if (t->isPressed())
                out << t->toolTip();
        return out;
    }
    // Closes a document window the way the user does; true when it closed.
    static bool closeDoc(Form1 *f)
    {
        // close() returns false when the window refuses to close, and that result is passed on to
        // the caller.
        const bool closed = f->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
    static void activate(Form1 *f)
    {
        MDIForm1::existing()->mdiArea->setActiveSubWindow(f->subWindow());
    }
    static void type(Form1 *f, const QString &text)
    {
        // The caret moves to the end first, so the text is always appended.
        f->Text1->setSelStart(f->Text1->textLength());
        f->Text1->setSelText(text);
    }
};
