// The sixteen pages of the settings dialog: their controls and layout.
#include <QListWidget>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "platform/Controls.h"

namespace {

// Word-wrapping label for a page's explanation. Plain-text format means a text such as "<BR>" is
// shown literally, not read as rich text.
QLabel *note(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A note in bold, used for the question a page asks.
QLabel *question(QWidget *parent, const QString &text)
{
    auto *l = note(parent, text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A Ja/Nej pair of its own group, so the pairs of one page don't mix.
void yesNo(QWidget *parent, QRadioButton *&yes, QRadioButton *&no, QVBoxLayout *into,
           const QString &yesText = QStringLiteral("Ja"), const QString &noText = QStringLiteral("Nej"))
{
    // Neither button starts checked.
    yes = new QRadioButton(yesText, parent);
    no = new QRadioButton(noText, parent);
    // Radio buttons sharing a parent would otherwise all exclude one another. The group makes each
    // pair exclusive only within itself, so the logo page's two pairs each keep their own choice.
    auto *group = new QButtonGroup(parent);
    group->addButton(yes);
    group->addButton(no);
    // Indented row: 12 pixels before the first button, 24 between the two, and a stretch after, so
    // the pair stays at the left.
    auto *row = new QHBoxLayout;
    row->addSpacing(12);
    row->addWidget(yes);
    row->addSpacing(24);
    row->addWidget(no);
    row->addStretch(1);
    into->addLayout(row);
}

// The apply button at the foot of a page.
QPushButton *applyRow(QWidget *parent, QVBoxLayout *into, QWidget *leftWidget = nullptr)
{
    // Shared by every page that has an apply button. The returned button is kept in that page's
    // CommandNN member and connected in connectHandlers.
    auto *apply = makeButton(QStringLiteral("Verkställ"),
                             QStringLiteral("Spara inställningarna på denna sida"), parent);
    apply->setMinimumWidth(100);
    // The stretch above the row pushes it to the foot of the page.
    into->addStretch(1);
    auto *row = new QHBoxLayout;
    // An optional extra button, such as a cross-link or tips button, sits at the left of the apply
    // button.
    if (leftWidget)
        row->addWidget(leftWidget);
    row->addStretch(1);
    row->addWidget(apply);
    into->addLayout(row);
    return apply;
}

QHBoxLayout *editWithBrowse(QLineEdit *edit, QPushButton *browse)
{
    auto *row = new QHBoxLayout;
    // Stretch factor 1 gives the edit all the spare width, while the browse button keeps its own
    // size.
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return row;
}

QPushButton *helpButton(QWidget *parent, const QString &tip)
{
    auto *b = makeButton(QStringLiteral("?"), tip, parent);
    // A fixed 28 pixels, so all the help buttons in a grid column line up.
    b->setFixedWidth(28);
    return b;
}

} // namespace

// Box(0): browsers.
void GlobSetup::createBrowserPage(QWidget *b, QVBoxLayout *lay)
{
    // Both fields are stored as typed by Command12_Click; the browse buttons beside them are
    // Command4 and Command33.
    PathNS = new QLineEdit(b);
    PathIE = new QLineEdit(b);
    Command4 = makeButton(QStringLiteral("Bläddra..."), QStringLiteral("Sök efter Netscape"), b);
    Command33 = makeButton(QStringLiteral("Bläddra..."), QStringLiteral("Sök efter Internet Explorer"), b);
    lay->addWidget(note(b, QStringLiteral("Ange var webläsarna finns, så att du kan granska dina dokument "
                                          "som hemsidor direkt från programmet.")));
    lay->addWidget(new QLabel(QStringLiteral("Sökväg till Netscape:"), b));
    lay->addLayout(editWithBrowse(PathNS, Command4));
    lay->addWidget(new QLabel(QStringLiteral("Sökväg till Internet Explorer:"), b));
    lay->addLayout(editWithBrowse(PathIE, Command33));
    Command12 = applyRow(b, lay);
}

// Box(1): e-mail address.
void GlobSetup::createMailPage(QWidget *b, QVBoxLayout *lay)
{
    // Read by applyMailPage, which only checks for an '@'.
    EpostAdress = new QLineEdit(b);
    lay->addWidget(note(b, QStringLiteral("Din egen epost-adress används när du infogar epost-länkar i "
                                          "dina dokument.")));
    lay->addWidget(new QLabel(QStringLiteral("Epost-adress:"), b));
    lay->addWidget(EpostAdress);
    Command11 = applyRow(b, lay);
}

// Box(2): tip of the day.
void GlobSetup::createTipsPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Skall tipsboxen visas?")));
    // Only TipsYes is read when applying; TipsNo gives the user a way to untick it.
    yesNo(b, TipsYes, TipsNo, lay);
    lay->addWidget(note(b, QStringLiteral("Tipsboxen visas när programmet startar och ger dig varje gång ett "
                                          "nytt tips om hur du kan använda Orbelune.")));
    Command14 = applyRow(b, lay);
}

// Box(3): check the code when saving.
void GlobSetup::createCodeCheckPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Skall HTML-kod granskas?")));
    yesNo(b, ChkCodeYes, ChkCodeNo, lay);
    lay->addWidget(note(b, QStringLiteral("Om du väljer Ja granskas HTML-koden i dokumentet varje gång du "
                                          "sparar det. Koder som inte finns i programmets referenslista "
                                          "visas, så att du kan rätta dem innan sidan publiceras.")));
    Command15 = applyRow(b, lay);
}

// Box(4): copy inserted files.
void GlobSetup::createAutoCopyPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Skall infogade filer kopieras till standardkatalogen?")));
    yesNo(b, AutoCopyYes, AutoCopyNo, lay);
    lay->addWidget(note(b, QStringLiteral("Om du väljer Ja kopieras bilder, ljud och andra filer som du "
                                          "infogar i ett dokument till dokumentets katalog, så att allt som "
                                          "sidan använder finns samlat på ett ställe.")));
    Command16 = applyRow(b, lay);
}

// Box(5): the desktop's own settings.
void GlobSetup::createDesktopPage(QWidget *b, QVBoxLayout *lay)
{
    // This page has no apply row: its buttons act at once, and applyBox has no case for page 5.
    // Their enabled state and tooltips come from setupDesktopButtons, which createPages runs after
    // every page is built.
    lay->addWidget(note(b, QStringLiteral("Här öppnar du skrivbordets egna inställningar. En knapp som inte "
                                          "kan användas på den här datorn är grå; håll muspekaren över den "
                                          "för att se varför.")));
    Command42 = makeButton(QStringLiteral("Anpassa tangenter, mus etc för handikappade personer"), b);
    Command43 = makeButton(QStringLiteral("Ställ in skärmupplösning, antal färger i skärmbild etc..."), b);
    Command44 = makeButton(QStringLiteral("Ändra på grundfärgerna i Windows menyer och fönster"), b);
    Command45 = makeButton(QStringLiteral("Ändra på inställningar för musknapparna"), b);
    Command46 = makeButton(QStringLiteral("Starta Kontrollpanelen för att ändra på valfria inställningar"), b);
    // This order matches the Panel order that Command42 to Command46 use.
    for (QPushButton *p : {Command42, Command43, Command44, Command45, Command46}) {
        // Captions are left-aligned, since these buttons carry whole sentences.
        p->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
        lay->addWidget(p);
    }
    lay->addStretch(1);
}

// Box(6): logo and footer.
void GlobSetup::createLogoPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Skall logotype infogas?")));
    // Two pairs on one page; each yesNo call puts its pair in a group of its own.
    yesNo(b, AddLogoYes, AddLogoNo, lay);
    lay->addWidget(question(b, QStringLiteral("Hur skall logotypen infogas?")));
    // When applied, a ticked Sidhuvud is stored as "0" and Sidfot as "1" (see Command18_Click).
    yesNo(b, Sidhuvud, Sidfot, lay, QStringLiteral("Som sidhuvud"), QStringLiteral("Som sidfot"));
    SidfotLogo = new QLineEdit(b);
    OpenLogo = makeButton(QStringLiteral("Bläddra..."), QStringLiteral("Välj bild för logotype"), b);
    SidfotText = new QLineEdit(b);
    SidFotUrl = new QLineEdit(b);
    MailText = new QLineEdit(b);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The logo path field with its browse button, OpenLogo, on the same row.
    form->addRow(QStringLiteral("Gif- eller JPG fil för logotype:"), editWithBrowse(SidfotLogo, OpenLogo));
    form->addRow(QStringLiteral("Ditt/företagets namn eller annan text:"), SidfotText);
    form->addRow(QStringLiteral("Adress till hemsida:"), SidFotUrl);
    form->addRow(QStringLiteral("Epost-adress:"), MailText);
    lay->addLayout(form);
    // Command50 sits at the left of the apply button and opens the META page.
    Command50 = makeButton(QStringLiteral("Egna val för meta"), b);
    Command18 = applyRow(b, lay, Command50);
}

// Box(7): other settings, each with its help button.
void GlobSetup::createOtherPage(QWidget *b, QVBoxLayout *lay)
{
    // WrapCheckBox carries these long, wrapping captions.
    Autokod = new WrapCheckBox(QStringLiteral("Aktivera Autokod, som lägger till stopp-koder automatiskt efter "
                                              "det att du skriver in start-koder manuellt"),
                               b);
    AssHelp = new WrapCheckBox(QStringLiteral("Aktivera Orbelunes Assistent, som \"dyker upp\" vid behov och "
                                              "tipsar dig om hur du kan använda programmets olika funktioner"),
                               b);
    ShowRemind = new WrapCheckBox(QStringLiteral("Kontrollera om egna anteckningar finns vid programstart eller "
                                                 "när dokument öppnas, och visa dem automatiskt"),
                                  b);
    ChkCreateNew = new WrapCheckBox(QStringLiteral("Skapa alltid de grundläggande HTML-koderna automatiskt när "
                                                   "nytt dokument skapas"),
                                    b);
    SyntaxHelp = new WrapCheckBox(QStringLiteral("Visa Syntaxhjälp för HTML-koder automatiskt när de skrivs in i "
                                                 "dokument"),
                                  b);
    ChkBrokelinks = new WrapCheckBox(QStringLiteral("Kontrollera alltid förekomst av brutna länkar vid öppna "
                                                    "dokument och varna om länk är bruten. Det tar något längre "
                                                    "tid att öppna dokument"),
                                     b);
    Command39 = helpButton(b, QStringLiteral("Hjälp om Autokod"));
    Command6 = helpButton(b, QStringLiteral("Hjälp om Assistenten"));
    Command28 = helpButton(b, QStringLiteral("Hjälp om egna anteckningar"));
    Command19 = helpButton(b, QStringLiteral("Hjälp om nytt dokument"));
    HlpSyntax = helpButton(b, QStringLiteral("Hjälp om syntaxhjälp"));
    HlpLinks = helpButton(b, QStringLiteral("Hjälp om kontroll av brutna länkar"));
    // Both start ticked and enabled; the preference load sets them.
    SyntaxHelp->setChecked(true);
    Autokod->setChecked(true);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    // Pairs each option with its help button. Row i holds both, with the button top-aligned so it
    // stays beside the first line of a wrapped caption.
    const QList<QPair<QCheckBox *, QPushButton *>> rows = {{Autokod, Command39},   {AssHelp, Command6},
                                                           {ShowRemind, Command28}, {ChkCreateNew, Command19},
                                                           {SyntaxHelp, HlpSyntax}, {ChkBrokelinks, HlpLinks}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(rows[i].first, i, 0);
        grid->addWidget(rows[i].second, i, 1, Qt::AlignTop);
    }
    // Column 0 stretches, leaving the help buttons a narrow column of their own.
    grid->setColumnStretch(0, 1);
    lay->addLayout(grid);
    // Command26_Click stores all six boxes, storing Autokod only while it is enabled.
    Command26 = applyRow(b, lay);
}

// Box(8): picture editor.
void GlobSetup::createPictureEditorPage(QWidget *b, QVBoxLayout *lay)
{
    // Stored exactly as typed by Command20_Click.
    PhotoEdit = new QLineEdit(b);
    Command5 = makeButton(QStringLiteral("Bläddra..."), QStringLiteral("Välj bildredigerings-program"), b);
    lay->addWidget(note(b, QStringLiteral("Ange det program som du vill använda när du redigerar bilder "
                                          "från Orbelune.")));
    lay->addWidget(new QLabel(QStringLiteral("Valt program för bildredigering:"), b));
    lay->addLayout(editWithBrowse(PhotoEdit, Command5));
    Command20 = applyRow(b, lay);
}

// Box(9): automatic line breaks.
void GlobSetup::createLineBreakPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Skall HTML-kod för ny rad infogas automatiskt?")));
    yesNo(b, BrYes, BrNo, lay);
    lay->addWidget(note(b, QStringLiteral("Om du väljer Ja infogas koden <BR> för radbrytning varje gång du "
                                          "trycker på Enter i dokumentet.")));
    // The tips button at the left of apply opens a help topic and stores nothing.
    Command25 = makeButton(QStringLiteral("Fler tips"), QStringLiteral("Mer om automatisk radbrytning"), b);
    Command22 = applyRow(b, lay, Command25);
}

// Box(10): Swedish letters and the character tables.
void GlobSetup::createLettersPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Skall svenska bokstäver konverteras automatiskt?")));
    yesNo(b, KonvSweCharYes, KonvSweCharNo, lay);
    lay->addWidget(note(b, QStringLiteral("Om du väljer Ja skrivs å, ä och ö om till HTML-koder medan du "
                                          "skriver, så att texten visas rätt i alla webläsare.")));
    lay->addWidget(note(b, QStringLiteral("Övriga tecken som konverteras via funktionen \"Konvertera\":")));
    const QString tip = QStringLiteral("Öppna teckentabell för redigering...");
    // Both buttons open a table file from sys for editing. They act at once and play no part in
    // apply.
    Command40 = makeButton(QStringLiteral("Konfigurera standard teckentabell"), tip, b);
    Command41 = makeButton(QStringLiteral("Konfigurera numerisk teckentabell"), tip, b);
    auto *row = new QHBoxLayout;
    row->addWidget(Command40);
    row->addWidget(Command41);
    row->addStretch(1);
    lay->addLayout(row);
    Command23 = applyRow(b, lay);
}

// Box(11): working folder.
void GlobSetup::createWorkFolderPage(QWidget *b, QVBoxLayout *lay)
{
    lay->addWidget(question(b, QStringLiteral("Spara alla nya dokument i följande arbetskatalog:")));
    // StandKat holds the text that applyWorkingFolderPage expands, checks and stores. Dir1 is the
    // folder browser beneath it, and its changes go to Dir1_Change.
    StandKat = new QLineEdit(b);
    lay->addWidget(StandKat);
    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders, b);
    Dir1->setLabels(QStringLiteral("Enhet:"), QStringLiteral("Katalog:"), QString());
    // The browser takes the spare height, so this apply row is built here without the stretch that
    // applyRow adds.
    lay->addWidget(Dir1, 1);
    Command9 = makeButton(QStringLiteral("Verkställ"), QStringLiteral("Spara inställningarna på denna sida"), b);
    Command9->setMinimumWidth(100);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Command9);
    lay->addLayout(row);
}

// Box(12): the command bar's look.
void GlobSetup::createBarLookPage(QWidget *b, QVBoxLayout *lay)
{
    // This page has no apply button: every button on it changes the live bar at once.
    lay->addWidget(note(b, QStringLiteral("Här ändrar du hur knapparna i Flik-menyn visas. Ändringarna syns "
                                          "direkt i menyerna.")));
    Frame1 = new QGroupBox(QStringLiteral("Utseende på knappar"), b);
    Command34 = makeButton(QStringLiteral("Standard"), Frame1);
    Command24 = makeButton(QStringLiteral("Både ikoner och texter"), Frame1);
    Command13 = makeButton(QStringLiteral("Endast texter"), Frame1);
    Command7 = makeButton(QStringLiteral("Endast ikoner"), Frame1);
    auto *f1 = new QGridLayout(Frame1);
    f1->addWidget(Command34, 0, 0);
    f1->addWidget(Command24, 0, 1);
    f1->addWidget(Command13, 1, 0);
    f1->addWidget(Command7, 1, 1);

    // The look buttons in Frame1 enable or disable this group.
    PosBox = new QGroupBox(QStringLiteral("Position på knapptexter"), b);
    Command37 = makeButton(QStringLiteral("Under ikon"), PosBox);
    Command36 = makeButton(QStringLiteral("Över ikon"), PosBox);
    Command35 = makeButton(QStringLiteral("Vänster om ikon"), PosBox);
    Command3 = makeButton(QStringLiteral("Höger om ikon"), PosBox);
    auto *pos = new QGridLayout(PosBox);
    pos->addWidget(Command37, 0, 0);
    pos->addWidget(Command36, 0, 1);
    pos->addWidget(Command35, 1, 0);
    pos->addWidget(Command3, 1, 1);

    Frame3 = new QGroupBox(QStringLiteral("Justera flikarna på Flik-menyn"), b);
    Command48 = makeButton(QStringLiteral("Placera flikarna under knapparna"), Frame3);
    Command47 = makeButton(QStringLiteral("Placera flikarna ovanför knapparna"), Frame3);
    auto *f3 = new QHBoxLayout(Frame3);
    f3->addWidget(Command48);
    f3->addWidget(Command47);

    Frame2 = new QGroupBox(QStringLiteral("Bakgrundsbild i menyer"), b);
    File1 = new FolderBrowser(FolderBrowser::Files, Frame2);
    // Only .bmp files are listed as background pictures.
    File1->setPattern(QStringLiteral("*.bmp"));
    File1->fileList->setMinimumHeight(90);
    Picture4 = new QLabel(Frame2);
    Picture4->setFixedSize(220, 90);
    Picture4->setFrameShape(QFrame::StyledPanel);
    Picture4->setAlignment(Qt::AlignCenter);
    Command38 = makeButton(QStringLiteral("Använd bild"),
                           QStringLiteral("Använd markerad bild som bakgrundsbild i menyerna..."), Frame2);
    Command38->setEnabled(false);
    Command31 = makeButton(QStringLiteral("Ta bort"),
                           QStringLiteral("Använd ingen bild alls som bakgrundsbild i menyerna..."), Frame2);
    auto *f2 = new QGridLayout(Frame2);
    // The browser spans three rows of column 0, the preview and the two buttons share the right
    // side, and row 2 takes the spare height.
    f2->addWidget(File1, 0, 0, 3, 1);
    f2->addWidget(Picture4, 0, 1, 1, 2);
    f2->addWidget(Command38, 1, 1);
    f2->addWidget(Command31, 1, 2);
    f2->setColumnStretch(0, 1);
    f2->setRowStretch(2, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(PosBox);
    lay->addLayout(top);
    lay->addWidget(Frame3);
    lay->addWidget(Frame2, 1);
}

// Box(13): favourite folders.
void GlobSetup::createFavouritesPage(QWidget *b, QVBoxLayout *lay)
{
    // This page has no apply button: FavButt and Command27 store a slot at once.
    Dir2 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders, b);
    Dir2->setLabels(QStringLiteral("Välj enhet:"), QStringLiteral("Välj en favorit-katalog:"), QString());
    lay->addWidget(Dir2, 1);
    FavNum = new QSpinBox(b);
    // Slots are shown as 1 to 50; the handlers subtract 1 to get the stored key.
    FavNum->setRange(1, 50);
    FavNum->setValue(1);
    auto *slotRow = new QHBoxLayout;
    slotRow->addWidget(new QLabel(QStringLiteral("Välj platsnummer:"), b));
    slotRow->addWidget(FavNum);
    slotRow->addWidget(new QLabel(QStringLiteral("(1 - 50)"), b));
    slotRow->addStretch(1);
    lay->addLayout(slotRow);
    Statbar = new QLabel(b);
    Statbar->setFrameShape(QFrame::StyledPanel);
    Statbar->setFrameShadow(QFrame::Sunken);
    // Plain text, since stored entries are shown exactly as they are.
    Statbar->setTextFormat(Qt::PlainText);
    // At least one line of text plus padding, so the bar keeps its height when it is empty.
    Statbar->setMinimumHeight(Statbar->fontMetrics().height() + 8);
    lay->addWidget(Statbar);
    FavButt = makeButton(QStringLiteral("Spara som bokmärke"),
                         QStringLiteral("Klicka här för att spara ovan katalog som bokmärke"), b);
    Command27 = makeButton(QStringLiteral("Radera bokmärke"), QStringLiteral("Töm vald plats"), b);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(FavButt);
    row->addWidget(Command27);
    lay->addLayout(row);
}

// Box(14): colours.
void GlobSetup::createColoursPage(QWidget *b, QVBoxLayout *lay)
{
    // A checkable control, so clicking it marks the colour page through trackChanges.
    UseColorTaggs = new QCheckBox(QStringLiteral("Använd färgsättning:"), b);
    lay->addWidget(UseColorTaggs);
    ColorTagg = new ColorSwatch(b);
    ColorRem = new ColorSwatch(b);
    ColorImg = new ColorSwatch(b);
    ColorLink = new ColorSwatch(b);
    ColorText = new ColorSwatch(b);
    EditBackCol = new ColorSwatch(b);
    const QString tip = QStringLiteral("Öppna färghanterare");
    CodeColor = makeButton(QStringLiteral("Ändra"), tip, b);
    CommentColor = makeButton(QStringLiteral("Ändra"), tip, b);
    Command29 = makeButton(QStringLiteral("Ändra"), tip, b);
    Command30 = makeButton(QStringLiteral("Ändra"), tip, b);
    Command32 = makeButton(QStringLiteral("Ändra"), tip, b);
    Command17 = makeButton(QStringLiteral("Ändra"), tip, b);
    // Data for one grid row: caption, swatch, a sample of what it colours, and its change button.
    struct Row {
        const char *caption;
        ColorSwatch *swatch;
        const char *sample;
        QPushButton *change;
    };
    // Each swatch is paired with the button whose handler picks a colour for it, for example
    // CodeColor with ColorTagg.
    const Row rows[] = {
        {"Övriga koder:", ColorTagg, "<...>", CodeColor},
        {"Bortkommenterad text:", ColorRem, "<!---...--->", CommentColor},
        {"Bilder:", ColorImg, "<IMG SRC=\"...\">", Command29},
        {"Länkar:", ColorLink, "<A HREF=\"...\">...</A>", Command30},
        {"Vanlig text:", ColorText, "abc123...", Command32},
        {"Bakgrundsfärg:", EditBackCol, "Färg på bakgrunden i editorn", Command17},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    int r = 0;
    for (const Row &row : rows) {
        // A fixed 48 by 20 pixels, so every swatch lines up.
        row.swatch->setFixedSize(48, 20);
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), b), r, 0);
        grid->addWidget(row.swatch, r, 1);
        auto *sample = new QLabel(QString::fromUtf8(row.sample), b);
        // Plain text, so samples such as <IMG SRC="..."> show as written.
        sample->setTextFormat(Qt::PlainText);
        grid->addWidget(sample, r, 2);
        grid->addWidget(row.change, r, 3);
        ++r;
    }
    // Column 2, which holds the samples, takes the spare width.
    grid->setColumnStretch(2, 1);
    lay->addLayout(grid);

    MaxKb = new QComboBox(b);
    MaxKb->setEditable(true);
    // Only whole numbers from 1 to 1000000000 can be typed; applyColourPage checks the text again
    // before storing.
    MaxKb->setValidator(new QIntValidator(1, 1000000000, MaxKb));
    // The number typed is the number meant: no completion from the list
    // (a typed 5000 would become 50000).
    MaxKb->setCompleter(nullptr);
    MaxKb->setToolTip(QStringLiteral("Tillgängliga värden i kilobyte..."));
    MaxKb->setMinimumContentsLength(8);
    auto *limit = new QHBoxLayout;
    limit->addWidget(new QLabel(QStringLiteral("Maximal storlek att färgsätta:"), b));
    limit->addWidget(MaxKb);
    limit->addWidget(new QLabel(QStringLiteral("Kb (större dokument visas utan färg)"), b));
    limit->addStretch(1);
    lay->addLayout(limit);

    // The preset buttons only fill the swatches; storing them needs Command21.
    Command1 = makeButton(QStringLiteral("Standard"),
                          QStringLiteral("Återställ till grön och röd färgsättning"), b);
    Command8 = makeButton(QStringLiteral("Orbelune"),
                          QStringLiteral("Återställ till blå och vinröd färgsättning"), b);
    auto *presets = new QHBoxLayout;
    presets->addWidget(new QLabel(QStringLiteral("Förvalda färgsättningar:"), b));
    presets->addWidget(Command1);
    presets->addWidget(Command8);
    presets->addStretch(1);
    lay->addLayout(presets);
    Command21 = applyRow(b, lay);
}

// Box(15): META defaults.
void GlobSetup::createMetaPage(QWidget *b, QVBoxLayout *lay)
{
    // Stored by applyMetaPage, which requires a comma in any non-empty keyword list.
    DefOpenValuesAuthor = new QLineEdit(b);
    DefOpenValuesDescription = new QLineEdit(b);
    DefOpenValuesKeywords = new QLineEdit(b);
    lay->addWidget(note(b, QStringLiteral("Dessa värden skrivs in som META-information när du skapar ett nytt "
                                          "dokument. Skilj sökorden åt med kommatecken.")));
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Författare av hemsida:"), DefOpenValuesAuthor);
    form->addRow(QStringLiteral("Beskrivning av innehåll:"), DefOpenValuesDescription);
    form->addRow(QStringLiteral("Sökord för sökmaskiner:"), DefOpenValuesKeywords);
    lay->addLayout(form);
    // Command49 opens the logo page, matching the Command50 link on that page.
    Command49 = makeButton(QStringLiteral("Ange egen logotype"), b);
    Command10 = applyRow(b, lay, Command49);
}

void GlobSetup::createPages()
{
    // Captions are indexed by page number, one for each of the 16 pages built below.
    static const char *const captions[16] = {
        "Sökväg till Webläsare för granskning av dokument som hemsidor",
        "Epost-adress",
        "Aktivera tipsboxen",
        "Autogranska HTML-kod vid spara",
        "Autokopiera infogade filer till standardkatalog",
        "Ändra på systeminställningar",
        "Infoga logotype automatiskt i alla hemsidor",
        "Övriga inställningar",
        "Redigera bilder med annat program",
        "Infoga HTML-kod för radbrytning automatiskt",
        "Konvertering av svenska tecken samt övriga tecken",
        "Standard arbetskatalog för nya dokument",
        "Ändra utseende på menyer",
        "Egna favoritkataloger",
        "Färgsättning på olika texter i editorn",
        "Inställningar för standardvärden vid skapa nytt dokument",
    };
    QList<QVBoxLayout *> lay;
    // Page i's group box is both Box[i] and widget i of the stack, so the indices used in
    // applyBox, showBox and m_changed all name the same page.
    for (int i = 0; i < 16; ++i) {
        auto *box = new QGroupBox(QString::fromUtf8(captions[i]), m_pages);
        // The object names run from Box0 to Box15.
        box->setObjectName(QStringLiteral("Box%1").arg(i));
        lay << new QVBoxLayout(box);
        lay.last()->setSpacing(8);
        Box << box;
        m_pages->addWidget(box);
    }

    // Each builder is given its page and that page's layout.
    createBrowserPage(Box[0], lay[0]);
    createMailPage(Box[1], lay[1]);
    createTipsPage(Box[2], lay[2]);
    createCodeCheckPage(Box[3], lay[3]);
    createAutoCopyPage(Box[4], lay[4]);
    createDesktopPage(Box[5], lay[5]);
    createLogoPage(Box[6], lay[6]);
    createOtherPage(Box[7], lay[7]);
    createPictureEditorPage(Box[8], lay[8]);
    createLineBreakPage(Box[9], lay[9]);
    createLettersPage(Box[10], lay[10]);
    createWorkFolderPage(Box[11], lay[11]);
    createBarLookPage(Box[12], lay[12]);
    createFavouritesPage(Box[13], lay[13]);
    createColoursPage(Box[14], lay[14]);
    createMetaPage(Box[15], lay[15]);

    // Must come after the builders, since it reads Command42 to Command46.
    setupDesktopButtons();
}

void GlobSetup::connectHandlers()
{
    // Both signals lead to the same node handler. itemClicked covers a click on the item that is
    // already current, and currentItemChanged covers keyboard moves. A click on a different item
    // sends both signals, so the handler runs twice.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1_NodeClick(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { TreeView1_NodeClick(item); });
    // Must run after createPages, because every pointer connected here is set by the page
    // builders.
    connect(Check1, &QCheckBox::toggled, this, &GlobSetup::Check1_Click);
    connect(SyntaxHelp, &QCheckBox::toggled, this, &GlobSetup::SyntaxHelp_Click);
    connect(Dir1, &FolderBrowser::folderChanged, this, &GlobSetup::Dir1_Change);
    connect(File1, &FolderBrowser::fileClicked, this, &GlobSetup::File1_Click);
    // Shows the selected slot's stored value each time the number changes.
    connect(FavNum, &QSpinBox::valueChanged, this, &GlobSetup::UpDown2_Change);

    // One entry per push button; a button missing from this list does nothing when clicked.
    const QList<QPair<QPushButton *, void (GlobSetup::*)()>> clicks = {
        {Command2, &GlobSetup::Command2_Click},     {HlpLinks, &GlobSetup::HlpLinks_Click},
        {HlpSyntax, &GlobSetup::HlpSyntax_Click},   {OpenLogo, &GlobSetup::OpenLogo_Click},
        {Command12, &GlobSetup::Command12_Click},   {Command11, &GlobSetup::Command11_Click},
        {Command14, &GlobSetup::Command14_Click},   {Command15, &GlobSetup::Command15_Click},
        {Command16, &GlobSetup::Command16_Click},   {Command18, &GlobSetup::Command18_Click},
        {Command26, &GlobSetup::Command26_Click},   {Command20, &GlobSetup::Command20_Click},
        {Command22, &GlobSetup::Command22_Click},   {Command23, &GlobSetup::Command23_Click},
        {Command9, &GlobSetup::Command9_Click},     {Command10, &GlobSetup::Command10_Click},
        {Command21, &GlobSetup::Command21_Click},   {Command4, &GlobSetup::Command4_Click},
        {Command33, &GlobSetup::Command33_Click},   {Command5, &GlobSetup::Command5_Click},
        {Command40, &GlobSetup::Command40_Click},   {Command41, &GlobSetup::Command41_Click},
        {Command25, &GlobSetup::Command25_Click},   {Command27, &GlobSetup::Command27_Click},
        {Command49, &GlobSetup::Command49_Click},   {Command50, &GlobSetup::Command50_Click},
        {Command39, &GlobSetup::Command39_Click},   {Command28, &GlobSetup::Command28_Click},
        {Command19, &GlobSetup::Command19_Click},   {Command6, &GlobSetup::Command6_Click},
        {Command42, &GlobSetup::Command42_Click},   {Command43, &GlobSetup::Command43_Click},
        {Command44, &GlobSetup::Command44_Click},   {Command45, &GlobSetup::Command45_Click},
        {Command46, &GlobSetup::Command46_Click},   {FavButt, &GlobSetup::FavButt_Click},
        {CodeColor, &GlobSetup::CodeColor_Click},   {CommentColor, &GlobSetup::CommentColor_Click},
        {Command29, &GlobSetup::Command29_Click},   {Command30, &GlobSetup::Command30_Click},
        {Command32, &GlobSetup::Command32_Click},   {Command17, &GlobSetup::Command17_Click},
        {Command1, &GlobSetup::Command1_Click},     {Command8, &GlobSetup::Command8_Click},
        {Command34, &GlobSetup::Command34_Click},   {Command24, &GlobSetup::Command24_Click},
        {Command13, &GlobSetup::Command13_Click},   {Command7, &GlobSetup::Command7_Click},
        {Command3, &GlobSetup::Command3_Click},     {Command35, &GlobSetup::Command35_Click},
        {Command36, &GlobSetup::Command36_Click},   {Command37, &GlobSetup::Command37_Click},
        {Command47, &GlobSetup::Command47_Click},   {Command48, &GlobSetup::Command48_Click},
        {Command31, &GlobSetup::Command31_Click},   {Command38, &GlobSetup::Command38_Click},
    };
    for (const auto &c : clicks)
        connect(c.first, &QPushButton::clicked, this, c.second);
    // Cancel closes through reject and stores nothing.
    connect(CancelButton, &QPushButton::clicked, this, &GlobSetup::reject);
    // Comes last, once every control exists, so change tracking covers every apply page.
    trackChanges();
}
