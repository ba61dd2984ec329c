// The option pages' apply buttons and their other buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QUrl>

#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "core/help/Help.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/pickers/Pickers.h"
#include "core/base/PlainTextEditor.h"
#include "platform/AppPaths.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"

namespace {

// Section name under which every setting on these pages is written.
const QString Def = QStringLiteral("Default");

// Writes one key under the Default section. Each apply handler calls this once per setting, and
// the handler clears its page's mark only after all its writes.
void put(const QString &key, const QString &value)
{
    Services::settings().set(Def, key, value);
}

// Turns a checked state into the stored text "1", or "0" otherwise. For a Ja/Nej pair only the Ja
// button is read, so a pair with neither button ticked is stored as "0".
QString yes(const QAbstractButton *b)
{
    return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Why a new page could not be saved in folder, made when it is missing;
// empty when it can.
QString workingFolderRefusal(const QString &folder)
{
    const QString tryAgain = QStringLiteral(" Välj en annan katalog och försök igen...");
    // A missing folder is made along with any missing parents. The page is refused when making it
    // fails or when the path still is not a folder afterwards.
    if (!QFileInfo(folder).isDir() && (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()))
        return QStringLiteral("Standard arbetskatalog ") + folder
               + QStringLiteral(" kunde inte skapas.") + tryAgain;
    // Only a file made there tells, whatever the rights say.
    QTemporaryFile probe(joinPath(folder, QStringLiteral(".orbelune-prov-XXXXXX")));
    // QTemporaryFile swaps the XXXXXX for a unique run of characters, so no existing file is
    // touched. Opening is what creates the probe, and the probe is removed again when it goes out
    // of scope.
    if (!probe.open())
        return QStringLiteral("Det går inte att spara filer i standard arbetskatalog ") + folder
               + QStringLiteral(" (") + fileErrorText(probe) + QStringLiteral(").") + tryAgain;
    // An empty string means the folder can take new pages.
    return QString();
}

// True when path lies below folder, once both are in canonical form. The appended '/' keeps a
// sibling with the same prefix out: with folder /opt/app/sys, the path /opt/app/sys2/logo.gif is
// not inside. An empty canonical folder always gives false.
bool isInside(const QString &path, const QString &folder)
{
    const QString p = FolderBrowser::canonicalFolder(path);
    const QString f = FolderBrowser::canonicalFolder(folder);
    return !f.isEmpty() && p.startsWith(f + QLatin1Char('/'));
}

} // namespace

// ---------------------------------------------------------------------------
// Apply buttons

// ---------------------------------------------------------------------------
// Changed pages

void GlobSetup::markChanged(QWidget *control)
{
    // Checks every page, not only the apply pages, and marks each one whose widget tree holds
    // control. This is how changes that trackChanges does not see, such as colour swatches, still
    // mark their page.
    for (int i = 0; i < Box.size(); ++i) {
        if (Box.at(i)->isAncestorOf(control))
            m_changed.insert(i);
    }
}

// Called once, from connectHandlers, after all pages are built, so findChildren sees every control
// on each apply page.
void GlobSetup::trackChanges()
{
    // What the user changes on a page with an apply button marks the page;
    // the preference load filling the controls does not.
    for (const int box : ApplyPages) {
        QGroupBox *page = Box.at(box);
        // All controls on one page share this lambda, which captures the page index, so touching
        // any of them adds the same index.
        const auto mark = [this, box] { m_changed.insert(box); };
        // textEdited fires only on typing, not on setText, so filling the field from stored values
        // leaves the page unmarked. The line edit inside an editable combo box is a child too, so
        // typing there also marks the page.
        for (QLineEdit *edit : page->findChildren<QLineEdit *>())
            connect(edit, &QLineEdit::textEdited, this, mark);
        // Only checkable buttons count: clicked fires on a user's click but not on setChecked, and
        // plain buttons such as browse or apply change no value.
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            if (button->isCheckable())
                connect(button, &QAbstractButton::clicked, this, mark);
        }
        // activated is sent only when the user picks an entry, not when code sets the current
        // index.
        for (QComboBox *combo : page->findChildren<QComboBox *>())
            connect(combo, &QComboBox::activated, this, mark);
    }
}

// Maps a page index to its apply code and returns false only when that page refused its values.
// The void handlers cannot refuse, so they count as success. Indices without a case, such as 5, 12
// and 13, have nothing to store and also give true.
bool GlobSetup::applyBox(int box)
{
    switch (box) {
    case 0: Command12_Click(); return true;
    case 1: return applyMailPage();
    case 2: Command14_Click(); return true;
    case 3: Command15_Click(); return true;
    case 4: Command16_Click(); return true;
    case 6: Command18_Click(); return true;
    case 7: Command26_Click(); return true;
    case 8: Command20_Click(); return true;
    case 9: Command22_Click(); return true;
    case 10: Command23_Click(); return true;
    case 11: return applyWorkingFolderPage();
    case 14: return applyColourPage();
    case 15: return applyMetaPage();
    default: return true;
    }
}

bool GlobSetup::applyChangedPages()
{
    // Goes through the pages in ApplyPages order and stops at the first refusal. Pages before it
    // are already stored and unmarked, while the refusing page and any after it stay marked, so a
    // later call starts again at the refusing page.
    for (const int box : ApplyPages) {
        if (!m_changed.contains(box))
            continue;
        // A page that refuses its values (its message said why) stays in
        // front, with the dialog open, for the user to mend.
        if (!applyBox(box)) {
            showBox(box);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Apply buttons

void GlobSetup::Command15_Click()
{
    // Each apply handler writes its page's keys and then removes the page's mark, so
    // applyChangedPages will not apply the page a second time.
    put(QStringLiteral("ChkCodeYes"), yes(ChkCodeYes));
    m_changed.remove(3);
}

void GlobSetup::Command23_Click()
{
    put(QStringLiteral("KonvSweCharYes"), yes(KonvSweCharYes));
    m_changed.remove(10);
}

void GlobSetup::Command16_Click()
{
    put(QStringLiteral("AutoCopyYes"), yes(AutoCopyYes));
    m_changed.remove(4);
}

void GlobSetup::Command22_Click()
{
    put(QStringLiteral("BrYes"), yes(BrYes));
    m_changed.remove(9);
}

void GlobSetup::Command14_Click()
{
    put(QStringLiteral("ShowTip"), yes(TipsYes));
    m_changed.remove(2);
}

void GlobSetup::Command20_Click()
{
    put(QStringLiteral("PhotoEdit"), PhotoEdit->text());
    m_changed.remove(8);
}

void GlobSetup::Command12_Click()
{
    // Both paths are stored exactly as typed, empty ones included; nothing checks that they name
    // programs.
    put(QStringLiteral("PathNS"), PathNS->text());
    put(QStringLiteral("PathIE"), PathIE->text());
    m_changed.remove(0);
}

void GlobSetup::Command11_Click()
{
    // The button ignores the result: on a refusal the message has already been shown, and the page
    // stays marked.
    applyMailPage();
}

bool GlobSetup::applyMailPage()
{
    const QString address = EpostAdress->text();
    // The only test is for an '@'. So "a@b" passes, "name.example" is refused, and an empty field
    // is stored as empty, which clears the address.
    if (!address.isEmpty() && !address.contains(QLatin1Char('@'))) {
        msgBox(QStringLiteral("Fel epost-adress"), QStringLiteral("Angiven epost-adress är inte korrekt, försök igen..."),
               MsgIcon::Exclamation);
        return false;
    }
    put(QStringLiteral("RegMailLink"), address);
    // The mark is removed only after the address has been stored.
    m_changed.remove(1);
    return true;
}

void GlobSetup::Command10_Click()
{
    applyMetaPage();
}

bool GlobSetup::applyMetaPage()
{
    const QString keywords = DefOpenValuesKeywords->text();
    // Any text containing a comma passes, so "html,css" and even "html," are stored, while a
    // single word such as "html" is refused. An empty field clears the keywords.
    if (!keywords.isEmpty() && !keywords.contains(QLatin1Char(','))) {
        msgBox(QStringLiteral("Kommatecken saknas"),
               QStringLiteral("Du måste ange ett kommatecken mellan varje sökord annars fungerar det inte. Försök "
                              "igen..."),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
        // Focus goes back to the keyword field so the user can correct it.
        DefOpenValuesKeywords->setFocus();
        return false;
    }
    // These writes come after the keyword test, so a refusal stores none of the three fields.
    put(QStringLiteral("DefOpenValuesAuthor"), DefOpenValuesAuthor->text());
    put(QStringLiteral("DefOpenValuesDescription"), DefOpenValuesDescription->text());
    put(QStringLiteral("DefOpenValuesKeywords"), keywords);
    m_changed.remove(15);
    return true;
}

void GlobSetup::Command9_Click()
{
    // Same pattern as Command11_Click: the refusal message has already been shown and the page
    // stays marked.
    applyWorkingFolderPage();
}

bool GlobSetup::applyWorkingFolderPage()
{
    // A name without its way ("sidor") would be made in whatever folder the
    // program happens to stand in, the hidden installation folder at that:
    // it is taken from the user's home folder ("~/sidor" too, as a shell
    // reads it), and shown and kept whole.
    QString folder = StandKat->text();
    // Traced examples: "sidor" becomes <home>/sidor. "~/sidor" is rewritten to "./sidor", and
    // cleanPath drops the "./", giving <home>/sidor. "~" becomes ".", which is the home folder
    // itself. A "~user" form matches neither test and ends up as <home>/~user. Absolute paths skip
    // this block unchanged.
    if (!folder.isEmpty() && QDir::isRelativePath(folder)) {
        if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
            folder.remove(0, 1).prepend(QLatin1Char('.'));
        folder = QDir::cleanPath(QDir::home().absoluteFilePath(folder));
        // The field is rewritten so the user sees the full path that is checked and stored.
        StandKat->setText(folder);
    }
    // New pages are saved there first: a folder that cannot take them is
    // refused now, not at the first Ctrl+S of a new page.
    if (!folder.isEmpty()) {
        // An empty field skips the check and is stored as empty.
        const QString why = workingFolderRefusal(folder);
        if (!why.isEmpty()) {
            msgBox(QStringLiteral("Fel arbetskatalog"), why, MsgIcon::Exclamation);
            StandKat->setFocus();
            return false;
        }
    }
    // This page stores through Prefs rather than put, unlike the other apply pages in this file.
    Prefs::StandKat.set(folder);
    m_changed.remove(11);
    // Shown on every successful apply of this page, including when applyChangedPages applies it on
    // closing the dialog.
    msgBox(QStringLiteral("Viktigt"), QStringLiteral("Standard arbetskatalog förändras ej förrän du skapar ett nytt dokument!"),
           MsgIcon::Information);
    return true;
}

void GlobSetup::copyLogoIntoSys(const QString &logoPath)
{
    const QString sysFolder = AppPaths::path(QStringLiteral("sys"));
    // A logo already in the program's own folder stays where it is.
    if (isInside(logoPath, sysFolder))
        return;
    const QFileInfo source(logoPath);
    if (!source.isFile())
        return;
    // Example: /home/u/bilder/logo.gif is copied to <sys>/logo.gif.
    const QString target = sysFolder + QLatin1Char('/') + source.fileName();
    if (QFileInfo::exists(target)) {
        // No copy is needed when both paths name the same place or the files hold the same bytes,
        // so applying the page again asks nothing.
        if (FolderBrowser::sameFolder(target, logoPath) || sameFileContent(target, logoPath))
            return;
        // The program keeps its own pictures in sys: never replace one unasked.
        const int answer = msgBox(QStringLiteral("Filen finns redan"),
                                  QStringLiteral("Programmets katalog sys har redan en fil med namnet \"") +
                                      source.fileName() +
                                      QStringLiteral("\".\n\nVill du ersätta den med din logotype?"),
                                  MsgIcon::Question, MsgButtons::YesNo, Answer::No);
        // The question defaults to No, so pressing Enter keeps the file that is already there.
        if (answer != Answer::Yes)
            return;
    }
    // The whole file is read into memory at once and handed to writeFileAtomically for the target
    // path.
    QFile in(logoPath);
    if (!in.open(QIODevice::ReadOnly))
        return;
    writeFileAtomically(target, in.readAll());
}

void GlobSetup::Command18_Click()
{
    // The copy is made before the keys are written. SidFotLogo keeps the path as typed, not the
    // path of the copy in sys.
    const QString logo = SidfotLogo->text();
    if (!logo.isEmpty())
        copyLogoIntoSys(logo);
    put(QStringLiteral("MyMailLink"), MailText->text());
    put(QStringLiteral("SidFotText"), SidfotText->text());
    put(QStringLiteral("SidFotLogo"), logo);
    put(QStringLiteral("SidFotUrl"), SidFotUrl->text());
    // The stored form is reversed here compared with yes(): a ticked Sidhuvud stores "0", and
    // Sidfot stores "1".
    put(QStringLiteral("SidFotLocation"), Sidhuvud->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    put(QStringLiteral("AddLogoYes"), yes(AddLogoYes));
    m_changed.remove(6);
}

void GlobSetup::Command26_Click()
{
    put(QStringLiteral("ChkBrokenLinks"), yes(ChkBrokelinks));
    put(QStringLiteral("SyntaxHelp"), yes(SyntaxHelp));
    put(QStringLiteral("ShowReminder"), yes(ShowRemind));
    put(QStringLiteral("ChkCreateNew"), yes(ChkCreateNew));
    put(QStringLiteral("AssistanceHelp"), yes(AssHelp));
    // While Autokod is disabled, the stored AddStopTaggs value is left as it was rather than
    // overwritten.
    if (Autokod->isEnabled())
        put(QStringLiteral("AddStopTaggs"), yes(Autokod));
    m_changed.remove(7);
}

// ---------------------------------------------------------------------------
// Other buttons

void GlobSetup::Command4_Click()
{
    GetFile(QStringLiteral("Sök och markera Netscape.exe:"), QString(), QStringLiteral("Netscape|*"), PathNS, QString());
}

void GlobSetup::Command33_Click()
{
    GetFile(QStringLiteral("Sök och markera iexplore.exe:"), QString(), QStringLiteral("Iexplore|*"), PathIE, QString());
}

void GlobSetup::Command5_Click()
{
    GetFile(QStringLiteral("Välj bildredigerings-program:"), QString(), QStringLiteral("Programfil|*"), PhotoEdit,
            QString());
}

void GlobSetup::openCharacterTable(const QString &fileName)
{
    const QString path = AppPaths::path(QStringLiteral("sys/") + fileName);
    // The file is checked first, so a missing table gives its own message instead of a failed
    // open.
    if (!QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Filen ") + path + QStringLiteral(" med teckentabellen för konvertering saknas!"),
               MsgIcon::Exclamation);
        return;
    }
    // The desktop's text editor for the file; without one, our own plain-text
    // editor (a data file is no HTML document).
    Services::launcher().openUrl(QUrl::fromLocalFile(path), [path] { EditTextFile(path); });
}

void GlobSetup::Command40_Click()
{
    openCharacterTable(QStringLiteral("konvert_tkn.dat"));
}

void GlobSetup::Command41_Click()
{
    openCharacterTable(QStringLiteral("konvert_num.dat"));
}

void GlobSetup::Command25_Click()
{
    ShowButtonHelp(QStringLiteral("1137"));
}

void GlobSetup::Command49_Click()
{
    // Cross-link from the META page to the logo page; Command50 links the other way.
    showBox(6);
}

void GlobSetup::Command50_Click()
{
    showBox(15);
}

void GlobSetup::Command39_Click()
{
    ShowHelpKey(QStringLiteral("Autokod"));
}

void GlobSetup::Command28_Click()
{
    ShowHelpKey(QStringLiteral("Egna anteckningar"));
}

void GlobSetup::Command19_Click()
{
    ShowHelpKey(QStringLiteral("Nytt dokument"));
}

void GlobSetup::Command6_Click()
{
    ShowHelpContents(AssistHelpFilePath());
}

// ---------------------------------------------------------------------------
// Favourite folders

void GlobSetup::UpDown2_Change()
{
    // The spin box counts slots from 1 and the stored keys from 0, so slot 1 shows
    // Favorites::value(0). An empty slot shows an empty bar.
    Statbar->setText(Favorites::value(FavNum->value() - 1));
}

void GlobSetup::Command27_Click()
{
    const int slot = FavNum->value();
    // Clears the slot at once by storing an empty string. There is no question first, and this
    // sits outside the page-marking and apply path.
    put(Favorites::key(slot - 1), QString());
    Statbar->setText(QStringLiteral("Raderat sparad favoritkatalog på plats ") + FavNum->text());
    // Lets the label repaint right away, before the handler returns.
    QCoreApplication::processEvents();
}

void GlobSetup::FavButt_Click()
{
    const QString folder = Dir2->folder();
    const int slot = FavNum->value();

    // Compares every slot with the chosen folder. Empty slots, and entries whose parse reports no
    // comma, are passed over.
    for (int i = 0; i < Favorites::SlotCount; ++i) {
        const QString stored = Favorites::value(i);
        if (stored.isEmpty())
            continue;
        const Favorites::Entry e = Favorites::parse(stored);
        if (e.hasComma && FolderBrowser::sameFolder(e.folder, folder)) {
            msgBox(QStringLiteral("Favoritkatalog finns redan sparad"),
                   QStringLiteral("Du kan inte använda en katalogstruktur som du redan sparat ytterliggare en gång "
                                  "till!\n\nVälj en annan katalog eller radera favoritkatalogen: \"") +
                       stored + QLatin1Char('"'),
                   MsgIcon::Exclamation);
            return;
        }
    }

    // This is only a warning: after the message the save goes on, and once a name is given the
    // slot's old value is overwritten.
    if (!Favorites::value(slot - 1).isEmpty()) {
        msgBox(QStringLiteral("Varning"),
               QStringLiteral("Du har redan sparat en favoritkatalog på plats nummer: ") + QString::number(slot),
               MsgIcon::Exclamation);
    }

    // The suggested name is built from the slot number and the part that fileNamePart returns for
    // the folder.
    const QString lastPart = fileNamePart(folder);
    const QString name = inputBox(QStringLiteral("Ange valfritt namn på bokmärket som du kommer att använda för att nå "
                                                 "till katalogen ") +
                                      folder + QLatin1Char(':'),
                                  QStringLiteral("Skapa namn för bokmärke"),
                                  QStringLiteral("Bokmärke ") + QString::number(slot) + QStringLiteral(" till katalog ") +
                                      lastPart);
    // An empty name saves nothing.
    if (name.isEmpty())
        return;
    if (name.contains(QLatin1Char(','))) {
        // The stored form is "name,folder": a comma in the name would cut the folder.
        msgBox(QStringLiteral("Ogiltigt namn"),
               QStringLiteral("Namnet på ett bokmärke får inte innehålla kommatecken. Försök igen med ett annat "
                              "namn..."),
               MsgIcon::Exclamation);
        return;
    }
    // Example: name "Webb" with folder /home/u/webb stores "Webb,/home/u/webb" in the chosen slot.
    const QString value = name + QLatin1Char(',') + folder;
    put(Favorites::key(slot - 1), value);
    Statbar->setText(value);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// The desktop's own settings in place of Control Panel applets

namespace {

// One candidate: a program name that find passes to findProgram, plus the arguments to start it
// with.
struct PanelProgram {
    const char *program;
    QStringList arguments;
};
// One desktop: the names it may report, and for each of the five panels its candidate programs in
// order of preference.
struct DesktopEntry {
    QStringList names;                    // as XDG_CURRENT_DESKTOP names the desktop
    QList<QList<PanelProgram>> panels;    // per panel, the first program found is used
};

// Builds the table afresh on each call. Each desktop's five lists follow the order accessibility,
// display, colours and looks, mouse, all settings, because find indexes them by the Panel value
// and the buttons pass Panel(0) to Panel(4).
QList<DesktopEntry> desktops()
{
    // Makes a candidate with either no argument or exactly one.
    auto one = [](const char *program, const char *argument = nullptr) {
        return PanelProgram{program, argument ? QStringList{QString::fromLatin1(argument)} : QStringList{}};
    };
    // A two-candidate list sharing one module argument; the second program name is tried when the
    // first is not found.
    auto kde = [&](const char *module) {
        return QList<PanelProgram>{one("systemsettings", module), one("systemsettings5", module)};
    };
    return {
        {{QStringLiteral("GNOME"), QStringLiteral("Unity"), QStringLiteral("ubuntu")},
         {{one("gnome-control-center", "universal-access")},
          {one("gnome-control-center", "display")},
          {one("gnome-control-center", "background")},
          {one("gnome-control-center", "mouse")},
          {one("gnome-control-center")}}},
        {{QStringLiteral("KDE")},
         {kde("kcm_access"), kde("kcm_kscreen"), kde("kcm_colors"), kde("kcm_mouse"),
          {one("systemsettings"), one("systemsettings5")}}},
        {{QStringLiteral("XFCE")},
         {{one("xfce4-accessibility-settings"), one("xfce4-settings-manager")},
          {one("xfce4-display-settings"), one("xfce4-settings-manager")},
          {one("xfce4-appearance-settings"), one("xfce4-settings-manager")},
          {one("xfce4-mouse-settings"), one("xfce4-settings-manager")},
          {one("xfce4-settings-manager")}}},
        {{QStringLiteral("X-Cinnamon"), QStringLiteral("Cinnamon")},
         {{one("cinnamon-settings", "universal-access")},
          {one("cinnamon-settings", "display")},
          {one("cinnamon-settings", "themes")},
          {one("cinnamon-settings", "mouse")},
          {one("cinnamon-settings")}}},
        {{QStringLiteral("MATE")},
         {{one("mate-at-properties"), one("mate-control-center")},
          {one("mate-display-properties"), one("mate-control-center")},
          {one("mate-appearance-properties"), one("mate-control-center")},
          {one("mate-mouse-properties"), one("mate-control-center")},
          {one("mate-control-center")}}},
        {{QStringLiteral("LXQt")},
         {{one("lxqt-config")},
          {one("lxqt-config-monitor"), one("lxqt-config")},
          {one("lxqt-config-appearance"), one("lxqt-config")},
          {one("lxqt-config-input"), one("lxqt-config")},
          {one("lxqt-config")}}},
    };
}

// Text for both the tooltip and the message when no desktop offers a program for a panel.
const QString NoSettingsProgram =
    QStringLiteral("Kan inte användas: inget inställningsprogram för skrivbordet (till exempel GNOME Inställningar, "
                   "KDE Systeminställningar eller Xfce Inställningar) är installerat på den här datorn.");

} // namespace

// Returns the first installed candidate for panel. Desktops named in XDG_CURRENT_DESKTOP are tried
// first, then every other desktop in table order, so another desktop's program can still serve.
// Returns nullopt when nothing is found.
std::optional<DesktopLaunch> DesktopSettings::find(Panel panel)
{
    QList<DesktopEntry> order = desktops();
    // The variable may hold several colon-separated names: "A:B" gives A and B. When it is unset,
    // the split gives one empty name that matches no entry, so the table order stands.
    const QStringList current =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
    // The running desktop's own program comes first.
    std::stable_partition(order.begin(), order.end(), [&](const DesktopEntry &d) {
        for (const QString &c : current) {
            if (d.names.contains(c, Qt::CaseInsensitive))
                return true;
        }
        return false;
    });
    for (const DesktopEntry &d : order) {
        // value() gives an empty list for a panel index outside a desktop's table, which simply
        // finds nothing there.
        for (const PanelProgram &p : d.panels.value(panel)) {
            const QString found = Services::launcher().findProgram(QString::fromLatin1(p.program));
            // An empty result means not found. Otherwise the path that findProgram returned is
            // started with this candidate's arguments.
            if (!found.isEmpty())
                return DesktopLaunch{found, p.arguments};
        }
    }
    return std::nullopt;
}

void GlobSetup::setupDesktopButtons()
{
    // Enables each of the five desktop buttons only when find succeeds, with the program lookups
    // done once, while the pages are built. The tooltip ends with the found program's file name.
    // The buttons, what[] and the Panel values share one index order.
    const QList<QPushButton *> buttons = {Command42, Command43, Command44, Command45, Command46};
    static const char *const what[] = {"hjälpmedel för tangentbord och mus", "skärmen", "färger och utseende",
                                       "musen", "alla inställningar"};
    for (int i = 0; i < buttons.size(); ++i) {
        const std::optional<DesktopLaunch> launch = DesktopSettings::find(DesktopSettings::Panel(i));
        buttons[i]->setEnabled(launch.has_value());
        if (launch)
            buttons[i]->setToolTip(QStringLiteral("Öppnar skrivbordets inställningar för ") + QString::fromUtf8(what[i]) +
                                   QStringLiteral(" (") + QFileInfo(launch->program).fileName() + QLatin1Char(')'));
        else
            buttons[i]->setToolTip(NoSettingsProgram);
    }
}

void GlobSetup::startDesktopSettings(int panel)
{
    // The program is looked up again at call time instead of relying on the button's state. This
    // also serves Command38_Click, which has no button of its own here.
    const std::optional<DesktopLaunch> launch = DesktopSettings::find(DesktopSettings::Panel(panel));
    if (!launch) {
        msgBox(QStringLiteral("Inställningar saknas"), NoSettingsProgram, MsgIcon::Exclamation);
        return;
    }
    // Started detached with no working folder given; a false return means the start failed.
    if (!Services::launcher().startDetached(launch->program, launch->arguments, QString())) {
        msgBox(QStringLiteral("Programmet kunde inte startas"),
               QStringLiteral("Programmet ") + launch->program + QStringLiteral(" kunde inte startas!"),
               MsgIcon::Exclamation);
    }
}

void GlobSetup::Command42_Click()
{
    startDesktopSettings(DesktopSettings::Accessibility);
}

void GlobSetup::Command43_Click()
{
    startDesktopSettings(DesktopSettings::Display);
}

void GlobSetup::Command44_Click()
{
    startDesktopSettings(DesktopSettings::Colors);
}

void GlobSetup::Command45_Click()
{
    startDesktopSettings(DesktopSettings::Mouse);
}

void GlobSetup::Command46_Click()
{
    startDesktopSettings(DesktopSettings::All);
}
