#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"

MainWindowFixture::MainWindowFixture() : MainWindowFixture(Options{}) {}

MainWindowFixture::MainWindowFixture(const Options &options)
{
    ResetDocumentSlots();
    main = MDIForm1::instance();
    if (options.bar == Bar::Designed)
        main->InitializeBar();
    CommandBar *b = main->barMain;
    if (!b->band(QStringLiteral("docList")))
        b->addBand(QStringLiteral("docList"));
    CommandBand *status = b->band(QStringLiteral("Statusrad"));
    if (!status)
        status = b->addBand(QStringLiteral("Statusrad"), CommandBand::Kind::Status);
    for (const QString &name : options.statusTools)
        if (!status->tool(name))
            status->insertTool(b->createTool(name));
    if (options.activate)
        SetDocumentActivation(true);
    if (options.show) {
        main->resize(1000, 700);
        main->show();
        if (!QTest::qWaitForWindowExposed(main))
            qWarning("main window not exposed");
    }
}

MainWindowFixture::~MainWindowFixture()
{
    // The documents go without questions.
    MDIForm1::destroyInstance();
    ResetDocumentSlots();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CommandBar *MainWindowFixture::bar() const
{
    return main->barMain;
}

CommandBand *MainWindowFixture::docBand() const
{
    return bar()->band(QStringLiteral("docList"));
}

CommandBand *MainWindowFixture::statusBand() const
{
    return bar()->band(QStringLiteral("Statusrad"));
}

CommandTool *MainWindowFixture::statusTool(const QString &name) const
{
    return statusBand()->tool(name);
}

QStringList MainWindowFixture::docCaptions() const
{
    QStringList out;
    for (CommandTool *t : docBand()->tools())
        out << t->caption();
    return out;
}

QStringList MainWindowFixture::pressedTips() const
{
    QStringList out;
    for (CommandTool *t : docBand()->tools())
        if (t->isPressed())
            out << t->toolTip();
    return out;
}

bool MainWindowFixture::closeDoc(Form1 *f, UnsavedChanges changes)
{
    const bool closed = CloseDocumentWindow(f, changes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
}

void MainWindowFixture::activate(Form1 *f)
{
    MDIForm1::existing()->mdiArea->setActiveSubWindow(f->subWindow());
}

void MainWindowFixture::type(Form1 *f, const QString &text)
{
    f->Text1->setSelStart(f->Text1->textLength());
    f->Text1->setSelText(text);
}
