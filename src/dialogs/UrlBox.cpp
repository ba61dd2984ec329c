#include "dialogs/UrlBox.h"

#include "documents/DocWriter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "commands/AttributeValues.h"
#include "commands/CommandHooks.h"
#include "commands/HeadCommands.h"
#include "core/base/AppState.h"
#include "core/base/ModalRequest.h"
#include "core/base/Helpers.h"
#include "core/base/PictureSize.h"
#include "core/help/Help.h"
#include "core/info/CopyToWorkDir.h"
#include "core/base/MainWindow.h"
#include "dialogs/MailLink.h"
#include "dialogs/OwnLinks.h"
#include "dialogs/Tablebox.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/MediaHooks.h"
#include "sidepanel/SidePanelHooks.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

// ---------------------------------------------------------------------------
// The texts

namespace LinkHtml {

QString statusExtras(const QString &statusText)
{
    if (statusText.isEmpty())
        return QString();
    // The text is a string of the script, and the script the value of the
    // attribute: each must come out whole for the text to show. A line break
    // (the input box keeps a pasted one) would end the string before its
    // quote, so it goes in as an escape; an "&" that would begin a character
    // reference such as "&#39;" is written "&amp;" by quotedValue, so the
    // script gets the text as typed.
    QString inScript;
    inScript.reserve(statusText.size());
    for (const QChar c : statusText) {
        switch (c.unicode()) {
        case u'\\':
            inScript += QLatin1String("\\\\");
            break;
        case u'\'':
            inScript += QLatin1String("\\'");
            break;
        case u'\n':
            inScript += QLatin1String("\\n");
            break;
        case u'\r':
            inScript += QLatin1String("\\r");
            break;
        case 0x2028:
            inScript += QLatin1String("\\u2028");
            break;
        case 0x2029:
            inScript += QLatin1String("\\u2029");
            break;
        default:
            inScript += c;
        }
    }
    return QStringLiteral(" onMouseOver=") + quotedValue(QStringLiteral("self.status='") + inScript
                                                        + QStringLiteral("';return true"));
}

QString targetExtras(Target target, const QString &frameName)
{
    QString value;
    switch (target) {
    case Target::None:
        return QString();
    case Target::Top:
        value = QStringLiteral("_top");
        break;
    case Target::Blank:
        value = QStringLiteral("_blank");
        break;
    case Target::Frame:
        value = frameName;
        break;
    }
    return QStringLiteral(" TARGET=") + quotedValue(value);
}

DocPieces documentLink(const QString &address, const QString &description, const QString &extras)
{
    return {{PieceRole::Link, QStringLiteral("<A HREF=") + quotedValue(address) + extras + QLatin1Char('>')},
            {PieceRole::Text, description},
            {PieceRole::Tag, QStringLiteral("</A>")}};
}

QString cellLink(const QString &address, const QString &description, const QString &extras)
{
    return QStringLiteral("<A HREF=") + quotedValue(address) + extras + QLatin1Char('>') + description
           + QStringLiteral("</A>");
}

QString areaLine(const QString &coords, const QString &address, const QString &extras)
{
    return QStringLiteral("<AREA SHAPE=") + quotedValue(QStringLiteral("RECT")) + QStringLiteral(" COORDS=")
           + quotedValue(coords) + QStringLiteral(" HREF=") + quotedValue(address) + QStringLiteral(" TARGET=")
           + quotedValue(QStringLiteral("_top")) + extras + QLatin1Char('>');
}

DocPieces metaRefresh(const QString &interval, const QString &address)
{
    // Interval and address are one value: a double quote in either would
    // otherwise end it and leave the rest as attributes of their own.
    return {{PieceRole::Tag, QStringLiteral("<META HTTP-EQUIV=REFRESH CONTENT=")
                                 + quotedValue(interval + QStringLiteral("; URL=") + address) + QLatin1Char('>')}};
}

DocPieces pictureLink(const QString &address, const QString &pictureName, const QString &sizeText)
{
    const QString lt = QStringLiteral("<");
    const QString gt = QStringLiteral(">");
    return {{PieceRole::Text, lt},
            {PieceRole::Link, QStringLiteral("A HREF=") + quotedValue(address)},
            {PieceRole::Text, gt},
            {PieceRole::Text, lt},
            {PieceRole::Picture, QStringLiteral("IMG SRC=") + quotedValue(fileAddress(pictureName))
                                     + QStringLiteral(" BORDER=") + quotedValue(QStringLiteral("0")) + sizeText},
            {PieceRole::Text, gt},
            {PieceRole::Text, lt},
            {PieceRole::Tag, QStringLiteral("/A")},
            {PieceRole::Text, gt}};
}

} // namespace LinkHtml

// ---------------------------------------------------------------------------
// The dialog

UrlBox::UrlBox()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Externa länkar (URL)"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *intro = new QLabel(
        QStringLiteral("Med denna meny kan du infoga externa hyperlänkar till andra hemsidor, dokument eller filer. "
                       "Skriv en beskrivning och en adress, eller välj en länk ur någon av länklistorna, och tryck "
                       "sedan på Infoga."),
        this);
    intro->setWordWrap(true);

    auto *adressLabel = new QLabel(QStringLiteral("Beskrivning:"), this);
    Adress = new QLineEdit(this);
    adressLabel->setBuddy(Adress);
    auto *urlLabel = new QLabel(QStringLiteral("Adress:"), this);
    Url = new QLineEdit(this);
    urlLabel->setBuddy(Url);
    SSCommand1 = makeButton(QStringLiteral("..."), QStringLiteral("Skapa länk till dokument på hårddisk..."), this);
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SSCommand1->setText(QString());
    auto *fields = new QGridLayout;
    fields->addWidget(adressLabel, 0, 0);
    fields->addWidget(Adress, 0, 1, 1, 2);
    fields->addWidget(urlLabel, 1, 0);
    fields->addWidget(Url, 1, 1);
    fields->addWidget(SSCommand1, 1, 2);
    fields->setColumnStretch(1, 1);

    Frame1 = new QGroupBox(QStringLiteral("Tillval"), this);
    Option1 = new QRadioButton(QStringLiteral("Öppna länk i nytt fönster"), Frame1);
    Option2 = new QRadioButton(QStringLiteral("Öppna länk i nytt fönster i ny webläsare"), Frame1);
    Option3 = new QRadioButton(QStringLiteral("Öppna länk i samma fönster"), Frame1);
    Option4 = new QRadioButton(QStringLiteral("Öppna länk i frame/ram-dokument"), Frame1);
    AddHelp = new QCheckBox(QStringLiteral("Lägg till Java-funktionen egen kommentar för länk i webläsarens fot"),
                            Frame1);
    m_targets = new QButtonGroup(this);
    m_targets->setExclusive(true);
    for (QRadioButton *o : {Option1, Option2, Option3, Option4})
        m_targets->addButton(o);
    auto *options = new QVBoxLayout(Frame1);
    for (QWidget *wdg : std::initializer_list<QWidget *>{Option1, Option2, Option3, Option4, AddHelp})
        options->addWidget(wdg);

    Frame2 = new QGroupBox(QStringLiteral("Länklistor"), this);
    auto *listHint = new QLabel(QStringLiteral("Ange länklista genom att klicka på knapparna nere till vänster:"), Frame2);
    listHint->setWordWrap(true);
    Links = new OwnLinkList(Frame2);
    // The list's source buttons sit inside this box: a second title would
    // say the same twice.
    Links->Frame->setTitle(QString());
    Links->Frame->setFlat(true);
    Links->setLinkSource([this] { return OwnLinkList::Link{Url->text(), Adress->text()}; });
    ListView1 = Links->ListView1;
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->header()->setStretchLastSection(true);
    SSOption1 = new QRadioButton(QStringLiteral("Endast beskrivningar"), Frame2);
    SSOption1->setToolTip(QStringLiteral("Visa endast beskrivningar för länkar..."));
    SSOption2 = new QRadioButton(QStringLiteral("Allt"), Frame2);
    SSOption2->setToolTip(QStringLiteral("Visa både beskrivningar och adresser för länkar..."));
    SSOption2->setChecked(true);
    auto *styles = new QHBoxLayout;
    styles->addWidget(SSOption1);
    styles->addWidget(SSOption2);
    styles->addStretch(1);
    auto *lists = new QVBoxLayout(Frame2);
    lists->addWidget(listHint);
    lists->addWidget(Links, 1);
    lists->addLayout(styles);

    Command3D4 = makeButton(QStringLiteral("Infoga"),
                            QStringLiteral("Infoga länk på den plats där markören är i dokumentet"), this);
    Command3D2 = makeButton(QStringLiteral("Stäng"), QStringLiteral("Stäng detta fönster"), this);
    HlpLinks = makeButton(QStringLiteral("?"), QStringLiteral("Mer information..."), this);
    auto *closing = new QHBoxLayout;
    closing->addWidget(HlpLinks);
    closing->addStretch(1);
    closing->addWidget(Command3D4);
    closing->addWidget(Command3D2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(fields);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addLayout(closing);
    resize(580, 620);

    setTabOrder(Adress, Url);
    Adress->setFocus();

    // Enter inserts the link, as the dialog's main button; a button that has
    // the focus answers Enter itself, so Enter on "Stäng" never inserts.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(true);
    Command3D4->setDefault(true);

    connect(Command3D4, &QPushButton::clicked, this, &UrlBox::Command3D4_Click);
    connect(Command3D2, &QPushButton::clicked, this, &UrlBox::Command3D2_Click);
    connect(Option4, &QRadioButton::clicked, this, &UrlBox::Option4_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &UrlBox::SSCommand1_Click);
    connect(HlpLinks, &QPushButton::clicked, this, &UrlBox::HlpLinks_Click);
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { ListView1_ItemClick(item); });
    connect(SSOption1, &QRadioButton::clicked, this, &UrlBox::SSOption1_Click);
    connect(SSOption2, &QRadioButton::clicked, this, &UrlBox::SSOption2_Click);
}

// ---------------------------------------------------------------------------
// Opening and closing

void UrlBox::prepare(bool refresh)
{
    m_refresh = refresh;
    // The status text belongs to links only.
    if (refresh)
        AddHelp->setChecked(false);
    AddHelp->setEnabled(!refresh);
}

void UrlBox::belongTo(QWidget *owner)
{
    // The window manager keeps a dialog over the window it belongs to and
    // raises that window with it: belonging to the main window, the dialog
    // would bring the main window up over the editor that asked.
    QWidget *parent = owner ? owner : mainWindow();
    if (parentWidget() == parent)
        return;
    // A place the asker chose beside itself stays where it was put.
    const bool placed = testAttribute(Qt::WA_Moved);
    const QPoint at = pos();
    setParent(parent, windowFlags());
    if (placed)
        move(at);
}

void UrlBox::showModal(Request request, QWidget *owner)
{
    showModal(Asked{request, QString(), nullptr}, owner);
}

void UrlBox::showModal(Asked asked, QWidget *owner)
{
    UrlBox *w = instance();
    w->belongTo(owner);
    w->prepare(false);
    execWithRequest(w, &UrlBox::m_asked, std::move(asked));
}

void UrlBox::askMapArea(QWidget *owner, const QString &coords, std::function<void(const QString &areaLine)> answer)
{
    showModal(Asked{Request::MapArea, coords, std::move(answer)}, owner);
}

void UrlBox::askAddress(QWidget *owner, std::function<void(const QString &address)> answer)
{
    showModal(Asked{Request::WizardAddress, QString(), std::move(answer)}, owner);
}

void UrlBox::showModeless()
{
    UrlBox *w = instance();
    w->belongTo(nullptr);
    w->prepare(false);
    w->show();
    w->raise();
    w->activateWindow();
}

void UrlBox::showRefresh()
{
    UrlBox *w = instance();
    w->belongTo(nullptr);
    w->prepare(true);
    w->show();
    w->raise();
    w->activateWindow();
}

void UrlBox::unload()
{
    DefaultInstance<UrlBox>::unload();
}

void UrlBox::Command3D2_Click()
{
    unload();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// Inserting

void UrlBox::writeRefresh(DocWriter &w)
{
    // The answer goes in as it is, also when empty or cancelled.
    const QString interval = inputBox(QStringLiteral("Ange intervall i antal sekunder mellan varje uppdatering:"),
                                      QStringLiteral("Automatisk uppdatering av annan hemsida"), QStringLiteral("10"));
    const QString address = Url->text();
    DocWriter::Step step(w);
    GotoHeadSection(w);
    w.write(LinkHtml::metaRefresh(interval, address));
}

void UrlBox::Command3D4_Click()
{
    QPointer<UrlBox> self(this);
    AppState &st = state();
    const Request mode = m_asked.kind;
    const bool pictureButton = mode == Request::PictureButton;
    const bool request = mode == Request::MapArea || mode == Request::WizardAddress || mode == Request::TreeFile;
    const bool toTable = !request && Tablebox::waitsForCell();
    const bool toDocument = !pictureButton && (m_refresh || (!request && !toTable));
    const bool localFile = m_localFile;

    // What can be refused is refused with the dialog still open, its fields as typed.
    if (!pictureButton && !m_refresh && !request && !localFile
        && (Url->text().isEmpty() || Adress->text().isEmpty())) {
        msgBox(QStringLiteral("FEL UPPTÄCKT"),
               QStringLiteral("Ej godkänt värde för adress, båda värdena (Kommentar & Adress) måste finnas! Försök "
                              "igen..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    std::optional<DocWriter> w;
    if (toDocument) {
        w = DocWriter::forActive();
        if (!w)
            return;
    }

    hide();
    // The extras are made afresh for every insert: a second attempt never
    // carries the target of the first.
    m_extras.clear();
    if (!m_refresh && AddHelp->isChecked()) {
        const QString answer =
            inputBox(QStringLiteral("Ange text som skall visas i webläsarens fot, den nedre statusmenyn, när man rör "
                                    "vid länken med muspekaren:"),
                     QStringLiteral("Skapa hjälptext med Java för länk"), QStringLiteral("Länk till ") + Url->text());
        if (!self)
            return;
        m_extras = LinkHtml::statusExtras(answer);
    }

    // The picture dialog reads the address and the extras itself.
    if (pictureButton)
        return;

    if (m_refresh) {
        writeRefresh(*w);
        if (RichEdit *ed = w->editor())
            ed->setFocus();
        unload();
        QCoreApplication::processEvents();
        return;
    }

    LinkHtml::Target target = LinkHtml::Target::None;
    if (Option1->isChecked())
        target = LinkHtml::Target::Top;
    else if (Option2->isChecked())
        target = LinkHtml::Target::Blank;
    else if (Option4->isChecked())
        target = LinkHtml::Target::Frame;
    m_extras += LinkHtml::targetExtras(target, Option4Tag);

    const QString address = Url->text();
    // The answer goes back by the request it came with, after the dialog has gone.
    const std::function<void(const QString &)> answer = m_asked.answer;
    switch (mode) {
    case Request::MapArea: {
        const QString line = LinkHtml::areaLine(m_asked.mapCoords, address, m_extras);
        unload();
        if (answer)
            answer(line);
        return;
    }
    case Request::WizardAddress:
        unload();
        if (answer)
            answer(address);
        return;
    case Request::TreeFile:
        st.ChosenFile = address;
        unload();
        return;
    case Request::None:
    case Request::PictureButton:
        break;
    }

    const QString description = Adress->text();
    const QString extras = m_extras;
    if (toTable) {
        Tablebox *table = Tablebox::existing();
        table->setCurrentCellText(LinkHtml::cellLink(address, description, extras));
        if (localFile)
            Tablebox::showModeless();
    } else {
        w->write(LinkHtml::documentLink(address, description, extras));
    }
    unload();
}

// ---------------------------------------------------------------------------
// The other controls

void UrlBox::Option4_Click()
{
    // Cancel gives an empty frame name, and so an empty TARGET value.
    Option4Tag = inputBox(QStringLiteral("Ange namnet på den frame/ram-dokument, som du vill att denna länk skall "
                                         "visas i:"),
                          QStringLiteral("Ange namn"), QStringLiteral("Ram2"));
}

QString UrlBox::ParseDir(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

void UrlBox::SSCommand1_Click()
{
    AppState &st = state();
    m_localFile = true;
    FileDialogRequest r;
    r.title = QStringLiteral("Skapa länk till Html-dokument:");
    r.filter = QStringLiteral("Alla filer (*.*)|*.*|Html Filer (*.htm;*.html)|*.htm;*.html|Program (*.exe)|*.exe|"
                              "Zip-filer (*.zip)|*.zip");
    r.filterIndex = 2;
    r.startDir = st.WorkDir;
    const std::optional<QString> chosen = Services::fileDialogs().openFile(r);
    if (!chosen || chosen->isEmpty()) {
        m_localFile = false;
        return;
    }
    // The name keeps its letter case: the link must name the file as it is on
    // disk. The address box gets it as an address ("#", "?" and "%" would
    // otherwise be read as fragment, query and escape) and the description
    // box as the page's text ("<" and "&" would otherwise begin a tag or a
    // reference), so what the user sees there is what the page gets, also
    // after editing it.
    const QString name = ParseDir(*chosen);
    const QString folder = chosen->left(chosen->size() - name.size());
    // Without a copy in the working folder the link leads to the file where it lies.
    const QString written = CopyToWorkDir(folder, name);
    if (Adress->text().isEmpty() || Adress->text() == m_filledDescription) {
        m_filledDescription = pageText(name);
        Adress->setText(m_filledDescription);
    }
    Url->setText(fileAddress(written));
}

void UrlBox::HlpLinks_Click()
{
    ShowHelpKey(QStringLiteral("Externa länkar"));
}

void UrlBox::ListView1_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Url->setText(item->text(1));
    Adress->setText(item->text(0));
    m_filledDescription = Adress->text();
}

void UrlBox::SSOption1_Click()
{
    ListView1->setColumnHidden(1, true);
}

void UrlBox::SSOption2_Click()
{
    ListView1->setColumnHidden(1, false);
}

// ---------------------------------------------------------------------------
// The commands

void ShowAutoLink()
{
    BusyCursor busy;
    UrlBox::showRefresh();
    QCoreApplication::processEvents();
}

void InsertLinkToTreeFile(const QString &folder, const QString &fileName)
{
    AppState &st = state();
    // An earlier picker's file name is never taken for an answer.
    st.ChosenFile.clear();
    UrlBox::instance()->Frame1->setEnabled(false);
    st.DialogAnswer = 0;
    UrlBox::showModal(UrlBox::Request::TreeFile);
    if (st.ChosenFile.isEmpty())
        return;
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    const QString picture = CopyToWorkDir(folder, fileName);
    w->write(LinkHtml::pictureLink(st.ChosenFile, picture, GetImageSizeAttr(joinPath(folder, fileName))));
    if (RichEdit *ed = w->editor())
        ed->setFocus();
}

// The picture dialog's link button: the address comes from this dialog,
// shown modally over the picture dialog. Its insert only hides it in this
// mode, so a dialog still there afterwards holds the answer; a closed one has
// gone by unload.
static std::optional<PictureButtonLink> pictureButtonAddress(QWidget *owner)
{
    UrlBox::showModal(UrlBox::Request::PictureButton, owner);
    UrlBox *answered = UrlBox::existing();
    if (!answered)
        return std::nullopt;
    PictureButtonLink link{answered->Url->text(), answered->linkExtras()};
    UrlBox::unload();
    return link;
}

void registerUrlBoxCommands()
{
    commandHooks().showLinkDialog = [] { UrlBox::showModal(); };
    commandHooks().showMailLinkDialog = [] { MailLink::showModeless(); };
    Dispatcher::registerCommand(QStringLiteral("Automatisk länkning"), [](CommandTool *) { ShowAutoLink(); });
    mediaHooks().askPictureButtonAddress = pictureButtonAddress;
    sidePanelHooks().insertPictureLink = InsertLinkToTreeFile;
}
