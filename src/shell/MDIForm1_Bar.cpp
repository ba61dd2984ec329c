// The main window's command bar: its set-up at start, its band events, the
// texts of its customise dialog and the two events through which every
// command reaches the program.

#include "shell/MDIForm1.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "commands/BarLayout.h"
#include "core/base/Dispatcher.h"
#include "core/base/MainWindow.h"
#include "commands/FontLists.h"
#include "commands/ToolState.h"
#include "core/help/Help.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/SafeWrite.h"
#include "platform/CommandBar.h"
#include "platform/CommandBarView.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "sidepanel/SidePanel.h"

namespace {

// The bands the program reaches by name; a stored layout without them is not used.
const char *const kNeededBands[] = {"Statusrad", "docList", "Standard", "Flik-meny"};

bool hasNeededBands(const CommandBar *bar)
{
    for (const char *name : kNeededBands)
        if (!bar->band(QString::fromUtf8(name)))
            return false;
    return true;
}

// Without any layout the window would have no menus at all and could not
// even be ended from the keyboard: a menu with the exit is always there.
void addFallbackBar(CommandBar *bar)
{
    CommandBand *menuBar = bar->addBand(QStringLiteral("Menyrad"), CommandBand::Kind::MenuBar);
    CommandTool *file = bar->createTool(QStringLiteral("Arkiv"));
    file->setCaption(QStringLiteral("Arkiv"));
    file->setSubBand(QStringLiteral("Arkiv"));
    menuBar->insertTool(file);
    CommandBand *fileMenu = bar->addBand(QStringLiteral("Arkiv"), CommandBand::Kind::Popup);
    fileMenu->setCaption(QStringLiteral("Arkiv"));
    CommandTool *end = bar->createTool(QStringLiteral("end"));
    end->setCaption(QStringLiteral("Avsluta"));
    end->setToolTip(QStringLiteral("Avsluta Orbelune"));
    end->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    CommandBar::setPictureByName(end, QStringLiteral("theme:application-exit"));
    fileMenu->insertTool(end);
}

} // namespace

void MDIForm1::InitializeBar()
{
    if (!barMain)
        return;
    const BusyCursor busy;

    // The bar as the window was designed, unless the user's own layout is stored.
    const QString designPath = AppPaths::path(QStringLiteral("sys/standardmeny.json"));
    QString why;
    const bool designed = barMain->loadDesign(designPath, &why);
    if (!designed)
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Menyfilen ") + designPath + QStringLiteral(" saknas eller är skadad, installera om detta program!"),
               MsgIcon::Exclamation);
    const QString stored = AppPaths::path(QStringLiteral("sys/orbmeny.tb"));
    bool storedUsed = false;
    BarLayout::leaveStoredLayout(false);
    if (QFileInfo::exists(stored)) {
        // A layout that cannot be read leaves the designed one, and the set-up goes on.
        storedUsed = barMain->loadLayout(stored) && hasNeededBands(barMain);
        if (!storedUsed) {
            if (!barMain->designData().isEmpty())
                barMain->setDesignData(barMain->designData());
            else
                barMain->clear();
            // The exit writes the layout in use over this file: the user's own
            // menus are kept aside first, and when that fails the file is not
            // written over at all.
            const QString backup = unusedBackupPath(stored);
            // Only a regular file is copied: copying a FIFO would wait for a writer for good.
            const bool kept = QFileInfo(stored).isFile() && QFile::copy(stored, backup);
            BarLayout::leaveStoredLayout(!kept);
            msgBox(QStringLiteral("Menyer"),
                   QStringLiteral("De sparade menyerna i ") + stored +
                       QStringLiteral(" kunde inte läsas. Programmets standardmenyer används i stället.") +
                       (kept ? QStringLiteral(" Filen sparas som ") + backup + QLatin1Char('.')
                             : QStringLiteral(" Filen lämnas orörd.")),
                   MsgIcon::Information);
        }
    }
    if (!designed && !storedUsed)
        addFallbackBar(barMain);

    barMain->removeBand(QStringLiteral("RecentFiles"));
    CommandBand *recent = barMain->addBand(QStringLiteral("RecentFiles"), CommandBand::Kind::Popup);
    recent->setCaption(QStringLiteral("Senast öppnade"));

    for (const char *name : {"Standard", "Flik-meny", "docList", "Drag och Släpp meny"})
        if (CommandBand *b = barMain->band(QString::fromUtf8(name)))
            b->setWrapTools(false);

    const QList<CommandTool *> all = barMain->tools();
    for (CommandTool *t : all)
        t->setEnabled(false);
    EnableBaseTools(true);

    showSidePanel(false);

    // The edited indicator's pictures, and its picture when a stored layout lost it.
    if (EditedNo.isNull())
        EditedNo = CommandBar::resolvePicture(QStringLiteral("ikoner/knappar/ej_redigerat.png"));
    if (EditedYes.isNull())
        EditedYes = CommandBar::resolvePicture(QStringLiteral("ikoner/knappar/redigerat.png"));
    setEditedPictures(EditedYes, EditedNo);
    if (CommandBand *status = barMain->band(QStringLiteral("Statusrad")))
        if (CommandTool *docRed = status->tool(QStringLiteral("DocRed")))
            if (docRed->picture().isNull())
                docRed->setPicture(EditedNo, QStringLiteral("ikoner/knappar/ej_redigerat.png"));

    LoadRecentFiles(barMain);

    barMain->setRunTimeParts(BarLayout::runTimeParts());
    barMain->setProtectedBands({QStringLiteral("Menyrad"), QStringLiteral("Statusrad"), QStringLiteral("docList"),
                                QStringLiteral("RecentFiles"), QStringLiteral("Standard"), QStringLiteral("Flik-meny"),
                                QStringLiteral("Drag och Släpp meny"), QStringLiteral("Egen knapp")});
    if (!barView)
        barView = new CommandBarView(barMain, this);
    barMain->refresh();
}

void MDIForm1::barMain_BandOpen(CommandBand *)
{
    ArrangeSidePanels();
}

void MDIForm1::barMain_BandClose(CommandBand *)
{
    ArrangeSidePanels();
}

void MDIForm1::barMain_BandMove(CommandBand *)
{
    ArrangeSidePanels();
}

void MDIForm1::barMain_BandResize(CommandBand *)
{
    ArrangeSidePanels();
}

void MDIForm1::barMain_PreCustomizeMenu()
{
    if (barMain)
        barMain->setCustomizeTexts(QStringLiteral(
            "Egna inställningar av menyer;Menyer;Knappar;Tillgängliga menyer;Ny meny;Döp om meny;Radera meny;"
            "Återställ meny;Bibliotek;Dra och släpp valfri knapp till program-meny;Beskrivining;Stäng;Ny meny;"
            "Ange namn på ny meny:;OK;Avbryt;Döp om meny;Är du säker?;Radera meny;Meny finns redan..."));
}

void MDIForm1::barMain_Click(CommandTool *tool)
{
    if (!tool)
        return;
    if (WhatsThis::isOn()) {
        // One help request per start of the mode; no command runs.
        const QString caption = tool->caption();
        WhatsThis::end();
        ShowButtonHelp(caption);
        return;
    }
    Dispatcher::dispatch(tool);
}

void MDIForm1::barMain_ComboSelChange(CommandTool *tool)
{
    // The program's own filling of the combos is no pick.
    if (!tool || !FontCombosReady())
        return;
    Dispatcher::dispatchCombo(tool);
    if (Form1 *doc = ActiveDocument())
        if (doc->Text1)
            doc->Text1->setFocus();
}

