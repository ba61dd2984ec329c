/*
 * Keeps the user's own notes: one note per document and one note per day, each a file in the notes
 * folder. A document's note file is found through a settings entry keyed by a hash of the
 * document's name, which the notes window writes after saving the file and which ShowDocNoteAtOpen
 * reads when a document opens. A day's note is found by its date alone, so ShowDayNote and the day
 * notebook need no registration. Both kinds are shown in the global message window, widened to fit
 * the title. The day notebook asks whether to save pending edits before it changes day or closes.
 */
#include "sitetools/Notes.h"

#include <QApplication>
#include <algorithm>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "core/base/MainWindow.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "commands/HelpCommands.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sitetools/SiteServices.h"

namespace {

// The notebook program, when one is installed; it takes the companions'
// common argument.
const QString NotebookProgram = QStringLiteral("anteckningar/nodrava");

// The page of the settings dialog that ChkNotesEnabled opens.
constexpr int OtherSettingsPage = 7;

// First line of every document note file, followed by the document's start time; noteOfFile strips
// it again.
const QString HeaderStart = QStringLiteral("Dokument från: ");

QString notesFolder()
{
    return AppPaths::path(QStringLiteral("anteckningar"));
}

QString dayNotePath(const QDate &date)
{
    // Day notes need no registration: the date alone gives the name, eight digits and ".ant", in
    // the notes folder.
    return joinPath(notesFolder(), Notes::dayNoteName(date));
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The message window adds a line break after what it is given.
QString withoutLastBreak(QString text)
{
    // Only one trailing break is removed; further empty lines are kept.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// A note file read whole, its line breaks as "\n"; nothing when it cannot be read.
std::optional<QString> readNote(const QString &path)
{
    std::optional<QString> text = TextCodec::readDataFile(path);
    if (text)
        *text = TextCodec::normalizeLineBreaks(*text);
    return text;
}

bool writeNote(const QString &path, const QStringList &lines)
{
    // The notes folder may not exist before the first save; a failed mkpath is not checked here,
    // and writeDataLines then reports the failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextCodec::writeDataLines(path, lines);
}

void tellNotSaved(const QString &path)
{
    msgBox(QStringLiteral("Anteckningen kunde inte sparas"),
           QStringLiteral("Anteckningen kunde inte sparas i filen ") + path
               + QStringLiteral("! Kontrollera att det finns plats på disken och att katalogen går att skriva i."),
           MsgIcon::Critical);
}

} // namespace

// ---------------------------------------------------------------------------
// Names and file contents

namespace Notes {

QString derivedName(const QString &fileName)
{
    // Overwrites up to three characters after the first dot with "an2", or the first three when
    // there is no dot, never lengthening the name. "brev.txt" gives "brev.an2", "x.tar.gz" gives
    // "x.an2.gz", "a.b" gives "a.a", and "rapport" gives "an2port".
    QString name = fileName;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const qsizetype from = dot < 0 ? 0 : dot + 1;
    const QString an2 = QStringLiteral("an2");
    for (qsizetype i = 0; i < an2.size() && from + i < name.size(); ++i)
        name[from + i] = an2.at(i);
    return name;
}

QString noteFileName(const QString &documentPath)
{
    // The first eight hex digits of the SHA-1 of the whole path, so two documents with the same
    // file name in different folders get different note files.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(documentPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString name = derivedName(fileNamePart(documentPath));
    // The hash goes before the first dot of the derived name: "brev.txt" becomes "brev_" plus the
    // eight digits plus ".an2".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + QLatin1Char('_') + hash;
    return name.left(dot) + QLatin1Char('_') + hash + name.mid(dot);
}

QString dayNoteName(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".ant");
}

QStringList noteFileLines(const QString &startTime, const QString &note)
{
    // Header line, one empty line, then the note split at its normalized breaks; noteOfFile reads
    // this layout back.
    QStringList lines{HeaderStart + startTime, QString()};
    lines << TextCodec::normalizeLineBreaks(note).split(QLatin1Char('\n'));
    return lines;
}

QString noteOfFile(const QString &fileText)
{
    QString text = TextCodec::normalizeLineBreaks(fileText);
    // Text without the header is taken whole. A file holding only the header line gives an empty
    // note.
    if (text.startsWith(HeaderStart)) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        text = end < 0 ? QString() : text.mid(end + 1);
        if (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
    }
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString registrationKey(const QString &documentPath)
{
    // Uses all 40 hex digits, unlike the eight in the note file's name.
    return QStringLiteral("sha1-")
           + QString::fromLatin1(QCryptographicHash::hash(documentPath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void registerNote(const QString &documentPath, const QString &noteFile)
{
    // An empty noteFile is stored as well; Command3_Click uses that to take a note away.
    Services::settings().set(Section, registrationKey(documentPath), noteFile);
}

QString registeredNote(const QString &documentPath)
{
    if (documentPath.isEmpty())
        return QString();
    // An entry under the hashed key is returned even when its value is empty, so a cleared
    // registration ends the search and the path-keyed fallback below is not used.
    if (const std::optional<QString> v = Services::settings().value(Section, registrationKey(documentPath)))
        return *v;
    // Registrations written before were keyed by the path itself: only the
    // one spelt exactly like this path is this document's.
    for (const auto &entry : Services::settings().list(Section))
        if (entry.first == documentPath)
            return entry.second;
    return QString();
}

} // namespace Notes

// ---------------------------------------------------------------------------
// Showing notes

namespace {

// The title says whose note it is and when it was written: the message
// window is made wide enough to show it whole, as far as the screen allows.
void showNoteMessage(const QString &title, const QString &text)
{
    // Only ever widens the window. The wanted width is the title bar's, capped at the screen's
    // available width, and a widened window is centred horizontally in that area while its height
    // and vertical position stay as they were.
    PrepareGlobalMessage(title);
    AddGlobalMessage(text);
    GlobalMessages *w = GlobalMessages::instance();
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int wanted = room.isEmpty() ? titleBarWidth(title) : std::min(titleBarWidth(title), room.width());
    if (w->width() < wanted) {
        w->resize(wanted, w->height());
        if (!room.isEmpty())
            w->move(room.center().x() - wanted / 2, w->y());
    }
    ShowGlobalMessages();
}

} // namespace

void ShowDocNoteAtOpen(const QString &path)
{
    // Returns without a word when there is no registration, the file is gone or it cannot be read.
    const QString note = Notes::registeredNote(path);
    if (note.isEmpty() || !QFileInfo(note).isFile())
        return;
    const std::optional<QString> text = readNote(note);
    if (!text)
        return;
    // The note's text is left in the application state's ChosenPath before it is shown.
    state().ChosenPath = *text;
    QApplication::beep();
    showNoteMessage(QStringLiteral("Egen anteckning för dokument skapad ")
                        + QLocale().toString(QFileInfo(note).lastModified(), QLocale::ShortFormat),
                    withoutLastBreak(*text));
}

void ShowDayNote()
{
    const QDate today = Services::clock().now().date();
    const QString file = dayNotePath(today);
    // A missing day note is the normal case and stays silent; only a file that exists but cannot
    // be read is reported.
    if (!QFileInfo(file).isFile())
        return;
    const std::optional<QString> text = readNote(file);
    if (!text) {
        msgBox(QStringLiteral("Anteckningen kan inte läsas"),
               QStringLiteral("Dagens anteckning ") + file + QStringLiteral(" kan inte läsas."), MsgIcon::Exclamation);
        return;
    }
    QApplication::beep();
    showNoteMessage(QStringLiteral("Egen anteckning ") + dateText(today), withoutLastBreak(*text));
}

// ---------------------------------------------------------------------------
// Commands

void ChkNotesEnabled()
{
    // Asks only while the reminder preference is off; on Yes it opens the settings on its notes
    // page with the ShowRemind control focused.
    if (Prefs::ShowReminder.get())
        return;
    if (msgBox(QStringLiteral("Viktigt"),
               QStringLiteral("Du har inte aktiverat funktionen Egna anteckningar! Du måste göra detta för att dina "
                              "anteckningar skall visas vid behov, vill du göra detta nu?"),
               MsgIcon::Question, MsgButtons::YesNo)
        != Answer::Yes)
        return;
    GlobSetup *dlg = GlobSetup::instance();
    dlg->showBox(OtherSettingsPage);
    dlg->showInFront();
    dlg->ShowRemind->setFocus();
}

void RunNotebook()
{
    const QString program = AppPaths::path(NotebookProgram);
    // The built-in notebook is used when the program is not installed, or when RunAndWait returns
    // false.
    if (!QFileInfo(program).isFile() || !RunAndWait(program, {companionLaunchArgument()})) {
        // No notebook program: the day notes are written here.
        QPointer<DayNotebook> book(new DayNotebook(mainWindow()));
        // The QPointer becomes null if the dialog is destroyed during exec, and deleting null does
        // nothing.
        Services::modal().exec(book.data());
        delete book.data();
    }
    // Runs whichever notebook was used.
    ChkNotesEnabled();
}

void ShowDocNote()
{
    Form1 *doc = ActiveDocument();
    if (!doc)
        return;
    // The note's file name is made from the document's name, which a never-saved document does not
    // have yet.
    if (doc->isNeverSaved()) {
        msgBox(QStringLiteral("Ogiltigt dokumentnamn"),
               QStringLiteral("Du måste spara aktuellt dokument ") + doc->Caption()
                   + QStringLiteral(" innan du fortsätter..."),
               MsgIcon::Exclamation);
        return;
    }
    EgnaNotes *w = EgnaNotes::instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void registerNoteCommands()
{
    Dispatcher::registerCommand(QStringLiteral("AntToDoc"), [](CommandTool *) { ShowDocNote(); });
    Dispatcher::registerCommand(QStringLiteral("AnteckToDat"), [](CommandTool *) { RunNotebook(); });
}

// ---------------------------------------------------------------------------
// The notes window

EgnaNotes::EgnaNotes()
    : DefaultWindow(mainWindow())
{
    setWindowTitle(QStringLiteral("Egna anteckningar för dokument"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    txtDokument = new QLineEdit(this);
    txtDokument->setReadOnly(true);
    txtDokument->setToolTip(QStringLiteral("Aktuellt dokument från editorn"));
    txtTid = new QLineEdit(this);
    txtTid->setReadOnly(true);
    txtTid->setToolTip(QStringLiteral("Datum och tid då dokumentet skapades eller öpnades."));
    txtNotes = new QPlainTextEdit(this);
    Label3 = new QLabel(QStringLiteral("Skriv in anteckningar om aktuellt dokument. Denna anteckning visas sedan varje "
                                       "gång du öppnar aktuellt dokumentet i programmet om du aktiverat funktionen "
                                       "\"Egna anteckningar\"!"),
                        this);
    Label3->setWordWrap(true);
    Command4 = new QPushButton(QStringLiteral("&Spara"), this);
    Command4->setToolTip(QStringLiteral("Spara aktuell anteckning"));
    Command3 = new QPushButton(QStringLiteral("&Radera"), this);
    Command3->setToolTip(QStringLiteral("Radera aktuell anteckning"));
    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    Command2->setToolTip(QStringLiteral("Stäng detta fönster"));
    for (QPushButton *b : {Command4, Command3, Command2})
        b->setAutoDefault(false);
    // Save and delete stay off until the text changes. OpenNote's setPlainText also emits
    // textChanged, so loading an existing note enables them.
    Command4->setEnabled(false);
    Command3->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Dokument:"), txtDokument);
    form->addRow(QStringLiteral("Skapat/öppnat:"), txtTid);
    form->addRow(QStringLiteral("Anteckningar:"), txtNotes);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form, 1);
    lay->addWidget(Label3);
    lay->addLayout(buttons);
    resize(560, 400);

    connect(txtNotes, &QPlainTextEdit::textChanged, this, [this]() {
        Command4->setEnabled(true);
        Command3->setEnabled(true);
    });
    connect(Command4, &QPushButton::clicked, this, &EgnaNotes::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &EgnaNotes::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &EgnaNotes::Command2_Click);
}

void EgnaNotes::Form_Load()
{
    Form1 *doc = ActiveDocument();
    if (!doc)
        return;
    txtDokument->setText(doc->Caption());
    // OpenNote must run after txtDokument is filled, because it looks the registration up by that
    // field's text.
    m_noteFile = joinPath(notesFolder(), Notes::noteFileName(doc->Caption()));
    txtTid->setText(doc->StartTid->text());
    OpenNote();
    txtNotes->setFocus();
}

void EgnaNotes::OpenNote()
{
    const QString note = Notes::registeredNote(txtDokument->text());
    // A read failure leaves the editor as it was, with no message.
    if (note.isEmpty() || !QFileInfo(note).isFile())
        return;
    BusyCursor busy;
    if (const std::optional<QString> text = readNote(note))
        txtNotes->setPlainText(Notes::noteOfFile(*text));
}

void EgnaNotes::Command4_Click()
{
    const QString document = txtDokument->text();
    if (document.isEmpty() || m_noteFile.isEmpty())
        return;
    // The file is written first and registered only once written.
    BusyCursor busy;
    // The registration follows the file: a note that could not be written
    // leaves the one registered before.
    if (!writeNote(m_noteFile, Notes::noteFileLines(txtTid->text(), txtNotes->toPlainText()))) {
        // The busy cursor is ended before the message box so it does not stay over the message.
        busy.end();
        tellNotSaved(m_noteFile);
        return;
    }
    Notes::registerNote(document, m_noteFile);
}

void EgnaNotes::Command3_Click()
{
    const QString document = txtDokument->text();
    // Registers an empty file name, so registeredNote returns nothing and no note is shown at
    // open; the note file itself is left as it is.
    if (!document.isEmpty())
        Notes::registerNote(document, QString());
}

void EgnaNotes::Command2_Click()
{
    // Closes the window without saving; unsaved text is dropped.
    unload();
}

// ---------------------------------------------------------------------------
// The day notebook

DayNotebook::DayNotebook(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Anteckningsbok"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Datum = new QDateEdit(this);
    Datum->setCalendarPopup(true);
    // A date typed digit by digit passes through other days on the way.
    Datum->setKeyboardTracking(false);
    Datum->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Room for the whole Swedish day names ("mån", "tis") above the columns,
    // and for the week numbers beside them.
    if (QCalendarWidget *calendar = Datum->calendarWidget()) {
        // Each of the eight columns, seven days and the week number, gets the width of "mån" plus
        // 24 pixels.
        const int column = calendar->fontMetrics().horizontalAdvance(QStringLiteral("mån")) + 24;
        calendar->setMinimumWidth(8 * column);
    }
    Datum->setToolTip(QStringLiteral("Dagen som anteckningen gäller"));
    txtNote = new QPlainTextEdit(this);
    auto *hint = new QLabel(QStringLiteral("Dagens anteckning visas när programmet startas den dagen, om du aktiverat "
                                           "funktionen \"Egna anteckningar\"."),
                            this);
    hint->setWordWrap(true);
    Spara = new QPushButton(QStringLiteral("&Spara"), this);
    Spara->setToolTip(QStringLiteral("Spara anteckningen för vald dag"));
    // "Spara" has the S.
    Stang = new QPushButton(QStringLiteral("S&täng"), this);
    Stang->setToolTip(QStringLiteral("Stäng anteckningsboken"));
    // Auto-default buttons in a dialog are pressed by Return; with this off, Return stays in the
    // note.
    for (QPushButton *b : {Spara, Stang})
        b->setAutoDefault(false);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Datum:"), Datum);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Spara);
    buttons->addWidget(Stang);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(txtNote, 1);
    lay->addWidget(hint);
    lay->addLayout(buttons);
    resize(520, 400);

    // Both run before the signals below are connected, so loading the first day neither marks the
    // note changed nor offers to save it.
    showDate(Services::clock().now().date());
    Datum->setDate(m_date);
    txtNote->setFocus();

    connect(txtNote, &QPlainTextEdit::textChanged, this, [this]() { m_dirty = true; });
    connect(Datum, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (date == m_date)
            return;
        // offerSave fails only when the save itself failed. The date is put back with signals
        // blocked so this handler does not run again for it.
        if (!offerSave()) {
            const QSignalBlocker block(Datum);
            Datum->setDate(m_date);
            return;
        }
        showDate(date);
    });
    connect(Spara, &QPushButton::clicked, this, [this]() { save(); });
    connect(Stang, &QPushButton::clicked, this, &DayNotebook::reject);
}

void DayNotebook::showDate(const QDate &date)
{
    // m_date changes before the load so that later saves go to the day now shown.
    m_date = date;
    const QString path = dayNotePath(date);
    QString text;
    if (QFileInfo(path).isFile()) {
        if (const std::optional<QString> read = readNote(path)) {
            text = *read;
            // A single trailing break is dropped from the file's text.
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
        }
    }
    txtNote->setPlainText(text);
    // Loading a day counts as unchanged, though setPlainText has just marked it changed.
    m_dirty = false;
}

bool DayNotebook::save()
{
    const QString path = dayNotePath(m_date);
    const QString text = txtNote->toPlainText();
    bool ok;
    // Blank or whitespace-only text deletes the day's file, and a file that does not exist counts
    // as success. Other text is split at "\n", which is how toPlainText breaks lines.
    if (text.trimmed().isEmpty())
        ok = !QFileInfo::exists(path) || QFile::remove(path);
    else
        ok = writeNote(path, text.split(QLatin1Char('\n')));
    if (!ok) {
        tellNotSaved(path);
        return false;
    }
    m_dirty = false;
    return true;
}

bool DayNotebook::offerSave()
{
    if (!m_dirty)
        return true;
    const int answer = msgBox(QStringLiteral("Anteckningsbok"),
                              QStringLiteral("Anteckningen för ") + dateText(m_date)
                                  + QStringLiteral(" är ändrad. Vill du spara den?"),
                              MsgIcon::Question, MsgButtons::YesNo);
    // No discards the edits, and the change of day or the close goes ahead; only a failed save
    // returns false.
    if (answer != Answer::Yes)
        return true;
    return save();
}

void DayNotebook::reject()
{
    // Both the close button and Escape go through here. The dialog stays open when a wanted save
    // failed, so the text is not lost.
    if (offerSave())
        QDialog::reject();
}
