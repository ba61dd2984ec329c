// File commands of the command bar that open documents and switch between them.

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <QTextDocument>

#include "commands/AddressCarry.h"
#include "commands/BarCommands.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/help/Help.h"
#include "core/info/StatusWindows.h"
#include "core/base/MainWindow.h"
#include "documents/ColorCoding.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentHooks.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "documents/RecentFiles.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// A document that has never been saved still carries "Dokument:" and its slot as caption.
bool isUntitled(const Form1 *doc)
{
    return doc->Caption().left(9).toLower() == QLatin1String("dokument:");
}

QString templatesFolder()
{
    return AppPaths::path(QStringLiteral("mallar"));
}

void DoSparaDok()
{
    Form1 *doc = ActiveDocument();
    if (!doc || !doc->Text1)
        return;
    // The stamps rewritten at a save may grow or shrink the text before the
    // caret; a cursor of the document's own follows them, a number would not.
    QTextCursor caret(doc->Text1->document());
    caret.setPosition(doc->Text1->selStart());
    // A name typed in the dialog may be another file that exists: that is
    // asked about. The document's own file is saved without a question.
    if (isUntitled(doc)) {
        QString proposed;
        const QString name = GetSaveAsName(proposed);
        // A new page's first save names a file the user will look for again.
        if (!name.isEmpty() && SaveDocument(name, -1))
            AddRecentFile(name);
    } else {
        SaveDocument(doc->Caption(), 0);
    }
    // The save may have closed nothing but the caret must come back either way.
    if (Form1 *after = ActiveDocument(); after == doc && doc->Text1) {
        doc->Text1->setSelStart(caret.position());
        doc->Text1->setFocus();
    }
}

void SaveUnderNewName()
{
    Form1 *doc = ActiveDocument();
    if (!doc)
        return;
    QString proposed = isUntitled(doc) ? QStringLiteral("Dokument.htm") : doc->Caption();
    const QString name = GetSaveAsName(proposed);
    if (name.isEmpty())
        return;
    // A declined replace or a failed write is no file to remember.
    if (SaveDocument(name, -1))
        AddRecentFile(name);
}

void SaveAsTemplate()
{
    if (!ActiveDocument())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Spara som mall");
    request.startDir = templatesFolder();
    request.filter = QStringLiteral("Mall-dokument|*.htm");
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".htm");
    SaveDocument(name, -1);
}

void OpenTemplateDoc()
{
    AppState &st = state();
    const int chosen = ShowOpenmenu(templatesFolder(), QStringLiteral("HTM-dokument (*.htm)"), QStringLiteral("HTML-dokument (*.html)"),
                                    QStringLiteral("CGI-script (*.cgi)"), QStringLiteral("UNIX-script (*.sh)"),
                                    QStringLiteral("Active server page (*.asp)"), QStringLiteral("Text-dokument (*.txt)"),
                                    QStringLiteral("Öppna malldokument"), OpenmenuUse::NewFromFile);
    if (chosen != 1)
        return;
    const QString file = st.ChosenFile;
    Form1 *doc = NewDocument();
    if (!QFileInfo(file).isFile()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Dokumentmallen ") + file + QStringLiteral(" saknas..."),
               MsgIcon::Exclamation, MsgButtons::OK);
    } else if (doc && doc->Text1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Read like any document, so a template in UTF-8 keeps its letters.
        const DocumentRead read = readDocumentFile(file);
        if (read.status == DocumentRead::Status::Ok) {
            // The template's addresses are written for its own folder. The
            // new page lives where every new page does until its first save
            // (the standard folder, where the files put into it go), so they
            // are carried there at once, naming the template's files where
            // they lie: nothing copied, nothing asked. Its first save takes
            // them in, wherever it goes.
            AddressCarry::CarryRules whereTheyLie;
            whereTheyLie.whereTheyLie = true;
            const QString text = AddressCarry::carriedText(read.text, folderPart(file), doc->workDir(), whereTheyLie);
            doc->templateFiles = AddressCarry::namedFiles(read.text, folderPart(file));
            BeginColorCoding();
            InsertTextColored(text);
            EndColorCoding();
            TellPageColorsChanged();
            // The window showed its rows while still empty.
            ShowRowCount();
        } else {
            msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Dokumentmallen ") + file + QStringLiteral(" kunde inte läsas. ") + read.reason,
                   MsgIcon::Exclamation, MsgButtons::OK);
        }
        doc->Text1->setFocus();
        QApplication::restoreOverrideCursor();
    }
    st.WorkDir = Prefs::StandKat.get();
}

void ImportDocAtCursor()
{
    Form1 *doc = ActiveDocument();
    if (!doc || !doc->Text1)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Importera annat dokument till aktuellt dokument:");
    request.filter = QStringLiteral("Alla filer (*.*)|*.*|Htm Filer (*.htm)|*.htm|Html Filer (*.html)|*.html|Text Filer (*.txt)|*.txt");
    request.filterIndex = 2;
    const std::optional<QString> chosen = Services::fileDialogs().openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString name = *chosen;
    const int answer = msgBox(QStringLiteral("Importera annat dokument"),
                              QStringLiteral("Vill du importera ") + name
                                  + QStringLiteral(" på den plats i din hemsida där cursorn är placerad?"),
                              MsgIcon::Information, MsgButtons::YesNo, Answer::No);
    if (answer != Answer::Yes)
        return;
    const DocumentRead read = readDocumentFile(name);
    if (read.status != DocumentRead::Status::Ok) {
        msgBox(QStringLiteral("Fel under importering av dokument uppstod"),
               QStringLiteral("Fel uppstod vid inläsning av ") + name + QStringLiteral(", försök igen..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    if (read.text.isEmpty())
        return;
    BeginColorCoding();
    InsertTextColored(read.text);
    EndColorCoding();
}



} // namespace

void registerFileCommands()
{
    documentHooks().carryAddresses = AddressCarry::carryAddresses;
    // A tool of the document band: its ID is the document's slot.
    Dispatcher::registerCommand(QStringLiteral("docList"), [](CommandTool *tool) {
        const int slot = tool->id();
        const QList<Form1 *> &windows = DocWindows();
        if (slot <= 0 || slot >= windows.size() || !windows.at(slot))
            return;
        if (slot < DocStates().size() && DocStates().at(slot).Deleted)
            return;
        Form1 *doc = windows.at(slot);
        if (QMdiSubWindow *sub = doc->subWindow())
            if (QMdiArea *area = documentArea())
                area->setActiveSubWindow(sub);
        if (doc->Text1)
            doc->Text1->setFocus();
        else
            doc->setFocus();
        QCoreApplication::processEvents();
        UserChoseActiveDocument();
    });
    // A recent file: its caption is the file's full path. The list itself stays as it is.
    Dispatcher::registerCommand(QStringLiteral("MRUFile"), [](CommandTool *tool) {
        const QString path = tool->caption();
        if (path.isEmpty())
            return;
        // A file that could not be opened leaves the link structure as it was.
        OpenDocumentForUser(path);
    });
    Dispatcher::registerCommand(QStringLiteral("Spara"), [](CommandTool *) { DoSparaDok(); });
    Dispatcher::registerCommand(QStringLiteral("SparaNyttDok"), [](CommandTool *) { SaveUnderNewName(); });
    Dispatcher::registerCommand(QStringLiteral("SaveDokMall"), [](CommandTool *) { SaveAsTemplate(); });
    Dispatcher::registerCommand(QStringLiteral("OpenDokmall"), [](CommandTool *) {
        OpenTemplateDoc();
        UserChoseActiveDocument();
    });
    Dispatcher::registerCommand(QStringLiteral("SaveAllOpen"), [](CommandTool *) { SaveAllDocuments(); });
    Dispatcher::registerCommand(QStringLiteral("ImportWinfile"), [](CommandTool *) { ImportDocAtCursor(); });
    Dispatcher::registerCommand(QStringLiteral("KonvertInfo"), [](CommandTool *) {
        ShowHelpKey(QStringLiteral("Konvertera RTF-dokument till HTML-dokument"));
    });
}
