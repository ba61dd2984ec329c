#include "ExportList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

#include "core/base/Dispatcher.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/ShortText.h"
#include "sitetools/PublicationCollector.h"
#include "sitetools/Publisher.h"

using Publication::ListKind;

namespace {

const QString PublishTitle = QStringLiteral("Publicera dokument");
constexpr int PathRole = Qt::UserRole;
// The longest the window waits without repainting while it works.
constexpr qint64 PumpIntervalMs = 30;

const QString OutsideMark = QStringLiteral("   (utanför webbplatsens mapp)");

QString publicationsFolder()
{
    return AppPaths::path(QStringLiteral("publikationer"));
}

QPushButton *addButton(QWidget *parent)
{
    auto *b = new QPushButton(QStringLiteral("Bifoga annan fil"), parent);
    b->setToolTip(QStringLiteral("Bifoga annan fil till publikationen"));
    return b;
}

QPushButton *removeButton(QWidget *parent)
{
    auto *b = new QPushButton(QStringLiteral("Bifoga ej"), parent);
    b->setToolTip(QStringLiteral("Ta ej med markerad fil i publikationen"));
    return b;
}

QLabel *countLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

ExportList::ExportList()
{
    setObjectName(QStringLiteral("ExportList"));
    setWindowTitle(QStringLiteral("Publikationslista"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    Animation1 = new QLabel(this);
    Animation1->setFixedSize(100, 72);
    top->addWidget(Animation1, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    Label4 = new QLabel(
        QStringLiteral("Följande filtyper har hittats i samtliga länkade dokument från det dokument filsamlingen "
                       "utfördes. Du kan nu välja bort de filer som du ej önskar ha med om du vill. Tryck på knappen "
                       "\"Spara\" för att spara samtliga filer i en publikationskatalog, för att sedan snabbt och "
                       "enkelt kunna skicka den kompletta hemsidan via t ex FTP till en internet-server för "
                       "publicering."),
        this);
    Label4->setTextFormat(Qt::PlainText);
    Label4->setWordWrap(true);
    Label4->hide();
    Label5 = new QLabel(QStringLiteral("Scannar dokument:"), this);
    Label5->setTextFormat(Qt::PlainText);
    Label5->setWordWrap(true);
    texts->addWidget(Label4);
    texts->addWidget(Label5);
    texts->addStretch();
    top->addLayout(texts, 1);
    lay->addLayout(top);

    const auto section = [this, lay](QLabel *&label, const QString &caption, QListWidget *&list, QPushButton *&add,
                                     QPushButton *&remove) {
        label = countLabel(caption, this);
        lay->addWidget(label);
        list = new QListWidget(this);
        list->setSortingEnabled(true);
        // One line each: a list of a million paths is not measured line by
        // line, which took longer than the collection.
        list->setUniformItemSizes(true);
        list->setMinimumHeight(80);
        lay->addWidget(list, 1);
        auto *row = new QHBoxLayout;
        row->addStretch();
        add = addButton(this);
        remove = removeButton(this);
        row->addWidget(add);
        row->addWidget(remove);
        lay->addLayout(row);
    };
    section(Label1, QStringLiteral("Dokument:"), List1, Command6, Command3);
    section(Label2, QStringLiteral("Bilder:"), List2, Command7, Command4);
    section(Label3, QStringLiteral("Ljud:"), List3, Command8, Command5);

    auto *bottom = new QHBoxLayout;
    DoLogg = new QCheckBox(QStringLiteral("Skapa och visa publikationsresultat"), this);
    bottom->addWidget(DoLogg);
    bottom->addStretch();
    Command2 = new QPushButton(QStringLiteral("&Spara"), this);
    Command2->setToolTip(QStringLiteral("Skapa publikationskatalog"));
    Command2->setEnabled(false);
    Command1 = new QPushButton(QStringLiteral("&Avbryt"), this);
    Command1->setToolTip(QStringLiteral("Stäng detta fönster"));
    Command1->setEnabled(false);
    Command2->setAutoDefault(false);
    Command1->setAutoDefault(false);
    bottom->addWidget(Command2);
    bottom->addWidget(Command1);
    lay->addLayout(bottom);
    resize(620, 640);

    connect(Command1, &QPushButton::clicked, this, &ExportList::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ExportList::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [this] { removeSelected(List1); });
    connect(Command4, &QPushButton::clicked, this, [this] { removeSelected(List2); });
    connect(Command5, &QPushButton::clicked, this, [this] { removeSelected(List3); });
    connect(Command6, &QPushButton::clicked, this, [this] { AddNewFile(List1, 2); });
    connect(Command7, &QPushButton::clicked, this, [this] { AddNewFile(List2, 3); });
    connect(Command8, &QPushButton::clicked, this, [this] { AddNewFile(List3, 4); });
    QCoreApplication::instance()->installEventFilter(this);
}

ExportList::~ExportList() = default;

bool ExportList::playClip(const QString &relative)
{
    const QString file = AppPaths::path(relative);
    if (!QFileInfo(file).isFile()) {
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Filen ") + file + QStringLiteral(" saknas, installera om detta program!"),
               MsgIcon::Critical, MsgButtons::OK);
        return false;
    }
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
        m_movie = nullptr;
    }
    m_movie = new QMovie(file, QByteArray(), this);
    if (!m_movie->isValid())
        return false;
    Animation1->setMovie(m_movie);
    m_movie->start();
    return true;
}

void ExportList::Form_Load()
{
    if (!playClip(QStringLiteral("sys/findfile.gif")))
        Animation1->hide();
}

QListWidget *ExportList::listOf(int kind) const
{
    switch (ListKind(kind)) {
    case ListKind::Documents:
        return List1;
    case ListKind::Pictures:
        return List2;
    case ListKind::Sounds:
        return List3;
    }
    return List1;
}

int ExportList::kindOf(const QListWidget *list) const
{
    if (list == List2)
        return int(ListKind::Pictures);
    if (list == List3)
        return int(ListKind::Sounds);
    return int(ListKind::Documents);
}

QStringList ExportList::paths(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(PathRole).toString();
    return out;
}

int ExportList::outsideCount() const
{
    if (!m_collector)
        return 0;
    int n = 0;
    for (const QListWidget *list : {List1, List2, List3})
        for (const QString &p : paths(list))
            if (m_collector->isOutside(p))
                ++n;
    return n;
}

namespace {

// An entry of the lists, sorted by its text without going through
// QVariant: a list of a million entries sorts in a fraction of the time.
class PathItem : public QListWidgetItem {
public:
    explicit PathItem(const QString &text) : QListWidgetItem(text), m_key(text) {}
    bool operator<(const QListWidgetItem &other) const override
    {
        if (const auto *o = dynamic_cast<const PathItem *>(&other))
            return m_key < o->m_key;
        return QListWidgetItem::operator<(other);
    }
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

// Up to this many entries a list takes each new one in its place at once.
constexpr int LiveEntries = 5000;
// How often the lists take in what the collection found.
constexpr qint64 SyncIntervalMs = 150;

} // namespace

qsizetype ExportList::waitingCount(int kind) const
{
    qsizetype n = 0;
    for (const auto &run : m_waiting[kind])
        n += qsizetype(run.size());
    return n;
}

void ExportList::syncLists(bool whole)
{
    if (!m_collector)
        return;
    const auto added = m_collector->takeNew();
    std::vector<Entry> batch[Publication::ListCount];
    for (const auto &[kind, path] : added) {
        const int k = int(kind);
        // A file from outside the site's folder would end up on the server
        // beside the site's own files: it is listed, but plainly marked.
        const bool outside = m_collector->isOutside(path);
        Entry e{outside ? path + OutsideMark : path, path, outside};
        batch[k].push_back(std::move(e));
    }
    for (int k = 0; k < Publication::ListCount; ++k) {
        std::vector<Entry> &b = batch[k];
        if (b.empty())
            continue;
        std::sort(b.begin(), b.end(), [](const Entry &x, const Entry &y) { return x.text < y.text; });
        // Merging into one run each time would move a million entries per take.
        m_waiting[k].push_back(std::move(b));
        // A short list takes its entries at once.
        if (listOf(k)->count() + waitingCount(k) <= LiveEntries)
            whole = true;
    }
    if (whole)
        fillWaiting(false);
    CountFiles();
}

bool ExportList::fillWaiting(bool pump)
{
    QPointer<ExportList> self(this);
    for (int k = 0; k < Publication::ListCount; ++k) {
        std::vector<std::vector<Entry>> runs = std::move(m_waiting[k]);
        m_waiting[k].clear();
        if (runs.empty())
            continue;
        // The runs merged: a heap of their heads hands out the entries in order.
        qsizetype total = 0;
        for (const auto &run : runs)
            total += qsizetype(run.size());
        std::vector<std::pair<size_t, size_t>> heads;   // run, position
        for (size_t r = 0; r < runs.size(); ++r)
            if (!runs[r].empty())
                heads.push_back({r, 0});
        const auto later = [&runs](const std::pair<size_t, size_t> &a, const std::pair<size_t, size_t> &b) {
            return runs[b.first][b.second].text < runs[a.first][a.second].text;
        };
        std::make_heap(heads.begin(), heads.end(), later);
        const auto peek = [&]() -> const Entry & { return runs[heads.front().first][heads.front().second]; };
        const auto pop = [&] {
            std::pop_heap(heads.begin(), heads.end(), later);
            auto &h = heads.back();
            if (++h.second < runs[h.first].size())
                std::push_heap(heads.begin(), heads.end(), later);
            else
                heads.pop_back();
        };
        QListWidget *list = listOf(k);
        const auto makeItem = [this](const Entry &e) {
            auto *item = new PathItem(e.text);
            item->setData(PathRole, e.path);
            if (e.outside) {
                item->setForeground(Qt::red);
                item->setToolTip(QStringLiteral("Filen ligger utanför webbplatsens mapp ") + m_collector->siteFolder() +
                                 QStringLiteral("; ta bort den om den inte ska publiceras."));
            }
            return item;
        };
        if (list->count() + total <= LiveEntries) {
            list->setSortingEnabled(true);
            while (!heads.empty()) {
                list->addItem(makeItem(peek()));
                pop();
            }
            continue;
        }
        // Many: the list is laid out anew in order, the old entries merged
        // with the new, appended a slice at a time; sorting a million
        // entries in place holds the window for seconds.
        QList<QListWidgetItem *> old;
        old.reserve(list->count());
        list->setSortingEnabled(false);
        while (list->count() > 0)
            old.prepend(list->takeItem(list->count() - 1));
        const auto keyOf = [](const QListWidgetItem *item) {
            const auto *p = dynamic_cast<const PathItem *>(item);
            return p ? p->key() : item->text();
        };
        qsizetype o = 0;
        qint64 slice = QDateTime::currentMSecsSinceEpoch();
        for (qsizetype done = 0; o < old.size() || !heads.empty(); ++done) {
            if (o < old.size() && (heads.empty() || !(peek().text < keyOf(old.at(o))))) {
                list->addItem(old.at(o++));
            } else {
                list->addItem(makeItem(peek()));
                pop();
            }
            if (pump && (done & 1023) == 1023 && QDateTime::currentMSecsSinceEpoch() - slice >= PumpIntervalMs) {
                Label5->setText(QStringLiteral("Sorterar listan: %1 av %2")
                                    .arg(list->count())
                                    .arg(old.size() + total));
                QCoreApplication::processEvents();
                slice = QDateTime::currentMSecsSinceEpoch();
                if (!self || m_cancel) {
                    // What was not put back goes with the window.
                    qDeleteAll(old.begin() + o, old.end());
                    return false;
                }
            }
        }
        list->setSortingEnabled(true);
    }
    return true;
}

void ExportList::pumpEvents(bool force)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!force && now - m_lastPump < PumpIntervalMs)
        return;
    // The lists take in what was found now and then; a long list only
    // sorts it in among the waiting entries, which is quick.
    if (force || now >= m_nextSync) {
        syncLists(false);
        m_nextSync = QDateTime::currentMSecsSinceEpoch() + SyncIntervalMs;
    }
    QCoreApplication::processEvents();
    m_lastPump = QDateTime::currentMSecsSinceEpoch();
}

bool ExportList::runCollection(const QString &documentPath, const QString &documentText)
{
    QPointer<ExportList> self(this);
    const auto endWhenAsked = qScopeGuard([self] {
        if (self && self->m_programEnding)
            QCoreApplication::quit();
    });
    m_busy = true;
    m_cancel = false;
    setWindowTitle(documentPath);
    // A collection can run long: Avbryt stops it.
    Command1->setEnabled(true);
    m_lastPump = 0;
    m_nextSync = 0;
    show();
    raise();
    QCoreApplication::processEvents();
    if (!self)
        return false;
    {
        BusyCursor busy;
        if (!m_collector)
            m_collector = std::make_unique<Publication::Collector>(folderPart(documentPath));
        m_collector->progress = [this, self](const QString &path) {
            if (!self)
                return false;
            Label5->setText(QStringLiteral("Scannar dokument: ") + path);
            pumpEvents();
            return self && !m_cancel;
        };
        m_collector->ScanDocLinks(documentPath, documentText);
        if (!self)
            return false;
        m_collector->progress = nullptr;
        syncLists(false);
        if (!m_cancel && !fillWaiting(true) && !self)
            return false;
    }
    Label4->show();
    Label5->hide();
    if (m_movie)
        m_movie->stop();
    Animation1->hide();
    QCoreApplication::processEvents();
    if (!self)
        return false;
    CountFiles();
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    m_busy = false;
    if (m_cancel) {
        unload();
        msgBox(PublishTitle, QStringLiteral("Insamlingen av filer avbröts. Inget publicerades.") + endingNote(),
               MsgIcon::Information, MsgButtons::OK);
        return false;
    }
    return true;
}

void ExportList::CountFiles()
{
    // Entries waiting to be put in their places count already.
    const auto count = [this](int k) { return QString::number(listOf(k)->count() + waitingCount(k)); };
    Label1->setText(count(0) + QStringLiteral(" dokument:"));
    Label2->setText(count(1) + QStringLiteral(" bilder:"));
    Label3->setText(count(2) + QStringLiteral(" ljud:"));
}

void ExportList::removeSelected(QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected()) {
        msgBox(QStringLiteral("Fel"), QStringLiteral("Ingen fil markerad!"), MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    const QString path = item->data(PathRole).toString();
    if (msgBox(QStringLiteral("Ta bort fil från lista"), QStringLiteral("Ta bort ") + path + QStringLiteral("?"),
               MsgIcon::Question, MsgButtons::YesNo, Answer::Yes) != Answer::Yes)
        return;
    delete list->takeItem(list->row(item));
    if (m_collector)
        m_collector->remove(ListKind(kindOf(list)), path);
    // The counts follow the lists.
    CountFiles();
    list->update();
    QCoreApplication::processEvents();
}

namespace {

QString addFileFilter()
{
    // Every kind the collection puts into a list, so none is hidden.
    const auto entry = [](const QString &caption, ListKind kind) {
        QStringList patterns;
        for (const QString &extension : Publication::extensionsOf(kind))
            patterns << QStringLiteral("*.") + extension;
        return caption + QLatin1Char('|') + patterns.join(QLatin1Char(';'));
    };
    return QStringList{QStringLiteral("Alla filer (*.*)|*.*"),
                       entry(QStringLiteral("Webbsidor, formatmallar och skript"), ListKind::Documents),
                       entry(QStringLiteral("Bilder och filmer"), ListKind::Pictures),
                       entry(QStringLiteral("Ljud"), ListKind::Sounds), QStringLiteral("Text Filer (*.txt)|*.txt")}
        .join(QLatin1Char('|'));
}

} // namespace

void ExportList::AddNewFile(QListWidget *list, int filterIndex)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Bifoga annan fil:");
    r.filter = addFileFilter();
    r.filterIndex = filterIndex;
    // The site's own folder first: that is where its files are.
    r.startDir = !m_lastAddFolder.isEmpty() || !m_collector ? m_lastAddFolder : m_collector->siteFolder();
    const std::optional<QString> chosen = Services::fileDialogs().openFile(r);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = QDir::cleanPath(*chosen);
    const QString lower = path.toLower();
    for (const QString &p : paths(list)) {
        if (p.toLower() == lower) {
            msgBox(QStringLiteral("Bifoga annan fil avbryts"),
                   QStringLiteral("Filen ") + path +
                       QStringLiteral(" är redan bifogad! Radera den befintliga filen först, och försök igen..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            return;
        }
    }
    if (!m_collector)
        m_collector = std::make_unique<Publication::Collector>(folderPart(path));
    m_collector->AddExportListItem(ListKind(kindOf(list)), path);
    m_lastAddFolder = folderPart(path);
    // A document or style sheet names more files; a picture or sound has
    // nothing to read.
    if ((Publication::isFollowedDocument(path) || Publication::isStyleSheet(path))
        && !m_collector->CollectDocFiles(path))
        msgBox(QStringLiteral("Fel vid inläsning av fil"), QStringLiteral("Kan ej öppna filen: ") + path,
               MsgIcon::Exclamation, MsgButtons::OK);
    syncLists();
    CountFiles();
}

void ExportList::logLine(const QString &line)
{
    if (m_holdLog)
        m_logLines << line;
    else
        AddGlobalMessage(line);
}

void ExportList::flushLog()
{
    m_holdLog = false;
    if (!m_logLines.isEmpty())
        AddGlobalMessage(m_logLines.join(QLatin1Char('\n')));
    m_logLines.clear();
}

void ExportList::VisaFel(const QString &text, int code, const QString &reason)
{
    if (code != 0) {
        --CopiedCount;
        CopyErrors = 1;
    }
    if (!DoLogg->isChecked())
        return;
    if (code == 0) {
        logLine(QStringLiteral("Publikation utfördes ok!"));
        logLine(Publication::copiedLine(CopiedCount, text));
        return;
    }
    Publication::CopyFailure f;
    f.code = code;
    f.reason = reason;
    QStringList lines = Publication::failureLines(f);
    lines[1] = text;
    for (const QString &line : lines)
        logLine(line);
}

void ExportList::Command1_Click()
{
    close();
}

void ExportList::Command2_Click()
{
    QStringList sources = paths(List1);
    sources << paths(List2) << paths(List3);
    // The start page's folder is the top of the publication.
    const QString top = m_collector ? m_collector->siteFolder() : QString();
    const QString site = top.isEmpty() ? Publication::commonFolder(sources) : top;
    // What a replacement cut off last time left beside the publications.
    Publication::sweepReplacements(publicationsFolder());
    QString name;
    QString folder;
    for (;;) {
        // A deep installation folder would fill the question: its beginning and end tell where it is.
        name = inputBox(QStringLiteral("Ange namn för den publikationskatalog som alla insamlade filer skall sparas "
                                       "under. Katalogen skapas under strukturen \"") +
                            shortenedInMiddle(publicationsFolder() + QLatin1Char('/')) + QStringLiteral("\":"),
                        QStringLiteral("Namnge denna publikation"));
        if (name.isEmpty())
            return;
        // One folder name: no way up or into another folder.
        if (!Publication::isValidName(name)) {
            msgBox(QStringLiteral("Fel"), QStringLiteral("Ange endast ett katalognamn! Försök igen..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            continue;
        }
        // The program's own folders beside the publications go at the next publication.
        if (Publication::isTemporaryName(name)) {
            msgBox(QStringLiteral("Fel"),
                   QStringLiteral("Namn som börjar med \".orbelune-\" använder programmet självt. Försök igen..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            continue;
        }
        folder = publicationsFolder() + QLatin1Char('/') + name;
        // Told before any question: no answer could make it safe.
        const QString overSite = Publication::folderOverSite(folder, site, Publication::foldersOf(sources));
        if (overSite.isEmpty())
            break;
        msgBox(QStringLiteral("Publikationen kan inte sparas"), overSite, MsgIcon::Exclamation, MsgButtons::OK);
    }
    if (!ConfirmOverwrite(folder, QStringLiteral("16"), QStringLiteral("Skriv över katalog")))
        return;
    // Ja to replacing: the new publication is written beside the old one and
    // takes its place whole, so nothing of the old one stays in it.
    const bool replacing = QFileInfo::exists(folder) || QFileInfo(folder).isSymLink();

    QPointer<ExportList> self(this);
    const auto endWhenAsked = qScopeGuard([self] {
        if (self && self->m_programEnding)
            QCoreApplication::quit();
    });
    // Where the listed files really lie is looked up once, for the question
    // below and the copying; for a million files that takes a while, and
    // Avbryt stops it.
    m_busy = true;
    m_cancel = false;
    m_lastPump = 0;
    Command2->setEnabled(false);
    Label4->hide();
    Label5->setText(QStringLiteral("Kontrollerar var filerna ligger"));
    Label5->show();
    const auto goOn = [this, self] {
        pumpEvents();
        return self && !m_cancel;
    };
    const Publication::Sources found = Publication::findSources(sources, top, goOn);
    if (!self)
        return;
    // A page or style sheet may name any file of the disk, a symbolic link
    // may lead anywhere: what really lies outside the site's folder goes
    // onto a server only when the user says so.
    QList<Publication::OutsideFile> outside;
    if (found.complete)
        outside = Publication::outsideFiles(found, goOn);
    if (!self)
        return;
    m_busy = false;
    if (m_cancel) {
        msgBox(QStringLiteral("Publiceringen avbröts"),
               QStringLiteral("Publiceringen avbröts innan någon fil kopierades. Inget publicerades.") + endingNote(),
               MsgIcon::Information, MsgButtons::OK);
        if (self)
            close();
        return;
    }
    // Only those the question and the log show are looked up.
    for (qsizetype i = 0; m_collector && i < outside.size() && i < Publication::LogEntriesShown; ++i)
        outside[i].namedBy = m_collector->namedBy(outside.at(i).source);
    Publication::Outside copyOutside = Publication::Outside::Copy;
    if (!outside.isEmpty()) {
        if (msgBoxWithList(QStringLiteral("Filer utanför webbplatsens mapp"),
                           Publication::outsideQuestion(outside, site),
                           Publication::outsideQuestionList(outside, site), MsgIcon::Question, MsgButtons::YesNo,
                           Answer::No) != Answer::Yes)
            copyOutside = Publication::Outside::LeaveOut;
        // The program was ended while the question was up: nothing is begun.
        if (!self || m_programEnding)
            return;
    }

    const auto notSaved = [&](const QString &text, MsgIcon icon) {
        msgBox(QStringLiteral("Publikationen kan inte sparas"), text, icon, MsgButtons::OK);
        if (self) {
            Label5->hide();
            Label4->show();
            Command2->setEnabled(true);
        }
    };
    QString writeInto = folder;
    if (replacing) {
        // Where the files really lie is known now: the publication it
        // replaces may not hold any of them.
        if (const QString overSite = Publication::folderOverSite(
                folder, found.base, Publication::foldersOf(QStringList(found.clean) << found.real));
            !overSite.isEmpty()) {
            notSaved(overSite, MsgIcon::Exclamation);
            return;
        }
        QString why;
        writeInto = Publication::beginReplacement(folder, &why);
        if (writeInto.isEmpty()) {
            notSaved(QStringLiteral("Publikationskatalogen ") + folder + QStringLiteral(" kunde inte ersättas: ") + why
                         + QStringLiteral(". Kontrollera att du får skriva i katalogen ") + publicationsFolder()
                         + QStringLiteral("."),
                     MsgIcon::Critical);
            return;
        }
    } else if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        msgBox(QStringLiteral("Publikationen kan inte sparas"),
               QStringLiteral("Publikationskatalogen ") + folder +
                   QStringLiteral(" kunde inte skapas. Kontrollera namnet och att du får skriva i katalogen ") +
                   publicationsFolder() + QStringLiteral("."),
               MsgIcon::Critical, MsgButtons::OK);
        if (self) {
            Label5->hide();
            Label4->show();
            Command2->setEnabled(true);
        }
        return;
    }
    QFile::remove(AppPaths::path(QStringLiteral("exportinfo.log")));

    CopyErrors = 0;
    CopiedCount = 0;
    const bool logging = DoLogg->isChecked();
    if (logging)
        PrepareGlobalMessage(QStringLiteral("Publikationsinformation"));
    m_logLines.clear();
    m_holdLog = true;
    Label4->hide();
    Label5->show();
    Animation1->show();
    if (!playClip(QStringLiteral("sys/filecopy.gif")))
        Animation1->hide();

    // The lists are fixed while the files are copied; Avbryt stops the copying.
    m_busy = true;
    m_cancel = false;
    // The copy line shows at once.
    m_lastPump = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Command2, Command3, Command4, Command5, Command6, Command7,
                                                       Command8, DoLogg})
        w->setEnabled(false);
    // A replacement that does not come to its end leaves the old publication as it was.
    auto dropNew = qScopeGuard([&writeInto, &folder] {
        if (writeInto != folder)
            Publication::dropReplacement(writeInto);
    });
    Publication::PublishResult result = Publication::publishFiles(
        found, writeInto,
        [this, &goOn](const QString &source) {
            CurrentFile = source;
            ++CopiedCount;
            Label5->setText(QStringLiteral("Kopierar ") + source);
            return goOn();
        },
        copyOutside, goOn);
    if (!self)
        return;
    // Nothing was published after all: the copying stops and its log goes.
    const auto stopAndDropLog = [this] {
        if (m_movie)
            m_movie->stop();
        Animation1->hide();
        m_busy = false;
        m_holdLog = false;
        m_logLines.clear();
    };
    // Made the site's own meanwhile: nothing was written.
    if (!result.refused.isEmpty()) {
        stopAndDropLog();
        msgBox(QStringLiteral("Publikationen kan inte sparas"), result.refused, MsgIcon::Exclamation,
               MsgButtons::OK);
        if (self)
            close();
        return;
    }
    QString oldKeptLine;
    if (writeInto != folder && !result.cancelled) {
        dropNew.dismiss();
        QString oldAt, why;
        const Publication::Replaced replaced = Publication::finishReplacement(folder, writeInto, &oldAt, &why);
        if (replaced == Publication::Replaced::Failed) {
            stopAndDropLog();
            msgBox(QStringLiteral("Publikationen kan inte sparas"),
                   QStringLiteral("Publikationskatalogen ") + folder + QStringLiteral(" kunde inte ersättas: ") + why
                       + QStringLiteral(". Den tidigare publikationen är kvar som den var."),
                   MsgIcon::Critical, MsgButtons::OK);
            if (self)
                close();
            return;
        }
        Publication::movedResult(result, writeInto, folder);
        if (replaced == Publication::Replaced::OldKept)
            oldKeptLine = QStringLiteral("Den tidigare publikationen kunde inte flyttas till papperskorgen; den ligger "
                                         "kvar i ")
                          + oldAt + QStringLiteral(".");
    }
    // Every failure counts, also those past the log's limit.
    CopiedCount = int(result.attempted - result.failures.size());
    CopyErrors = result.failures.isEmpty() ? 0 : 1;
    // The log and the result window list the failures the same way.
    const QStringList failureLog = Publication::failureListLines(result.failures);
    if (logging)
        for (const QString &line : failureLog)
            logLine(line);
    QList<Publication::AddressProblem> problems;
    QStringList leftovers;
    QStringList notChecked;
    if (!result.cancelled) {
        Label5->setText(QStringLiteral("Kontrollerar publikationskatalogen"));
        leftovers = Publication::leftoverFiles(result, folder, goOn);
        if (!self)
            return;
    }
    if (!result.cancelled && !m_cancel) {
        Label5->setText(QStringLiteral("Kontrollerar adresserna i de publicerade sidorna"));
        problems = Publication::checkPublishedPages(result, folder, result.base, goOn, &notChecked);
        if (!self)
            return;
    }
    const bool cancelled = result.cancelled || m_cancel;
    const QList<Publication::OutsideFile> leftOut =
        copyOutside == Publication::Outside::LeaveOut ? outside : QList<Publication::OutsideFile>();
    const QStringList outsideCopied = Publication::outsideLines(result, folder);
    const QStringList replacedLinks = Publication::replacedLinkLines(result, folder);
    if (m_movie)
        m_movie->stop();
    Animation1->hide();
    m_busy = false;

    if (cancelled) {
        // Stopped half-way: the user learns how far it came, in the log
        // when it is on. A replacement stopped while it copied changed nothing.
        const QString line = writeInto != folder && result.cancelled
                                 ? QStringLiteral("Publiceringen avbröts! Den tidigare publikationen i ") + folder
                                       + QStringLiteral(" är kvar som den var.")
                                 : Publication::cancelledLine(result, folder);
        if (logging) {
            QStringList lines = replacedLinks;
            lines << outsideCopied << Publication::leftOutLines(leftOut) << line;
            if (m_programEnding)
                lines << QStringLiteral("Programmet avslutas.");
            for (const QString &l : std::as_const(lines))
                logLine(l);
            flushLog();
            ShowGlobalMessages();
        } else {
            msgBox(QStringLiteral("Publiceringen avbröts"), line + endingNote(), MsgIcon::Information,
                   MsgButtons::OK);
        }
        if (self)
            close();
        return;
    }

    // A published page whose addresses do not work is shown in the result
    // window whether logging is on or not: the site would look whole here
    // and be broken on the server. So is where a file from outside the
    // site went, or that it stayed out: no page can name it before the user
    // knows. And a symbolic link of the user's that the publication replaced.
    // A page too big to read may name files the publication lacks.
    const QStringList notCollected = m_collector ? m_collector->tooBig() : QStringList();
    const QStringList tooBig = Publication::tooBigLines(notCollected, notChecked);
    QSet<QString> unread;
    for (const QStringList *list : std::initializer_list<const QStringList *>{&notCollected, &notChecked})
        for (const QString &page : *list)
            unread.insert(QDir::cleanPath(page));
    const int unreadPages = int(unread.size());
    const bool showResult = logging || !problems.isEmpty() || !outsideCopied.isEmpty() || !leftOut.isEmpty()
                            || !replacedLinks.isEmpty() || !tooBig.isEmpty() || !oldKeptLine.isEmpty();
    if (showResult && !logging) {
        PrepareGlobalMessage(QStringLiteral("Publikationsinformation"));
        for (const QString &line : failureLog)
            logLine(line);
    }
    if (showResult) {
        QStringList lines = Publication::addressLines(problems);
        lines << tooBig;
        if (!oldKeptLine.isEmpty())
            lines << oldKeptLine << QString();
        lines << replacedLinks << Publication::linkedPlaceLines(result, folder, found.realBase) << outsideCopied
              << Publication::leftOutLines(leftOut) << Publication::leftoverLines(leftovers);
        for (const QString &line : std::as_const(lines))
            logLine(line);
        if (logging && CopyErrors == 0 && problems.isEmpty() && unreadPages == 0) {
            VisaFel(folder, 0);
        } else {
            const QStringList summary =
                Publication::summaryLines(result, folder, int(problems.size()), unreadPages);
            for (const QString &line : summary)
                logLine(line);
        }
        flushLog();
        ShowGlobalMessages();
    } else if (!result.failures.isEmpty()) {
        // Without the log the user still learns that the publication is not whole.
        QString text = QString::number(result.failures.size()) + QStringLiteral(" av ") +
                       QString::number(result.attempted) +
                       QStringLiteral(" filer kunde inte kopieras till publikationskatalogen ") + folder +
                       QStringLiteral(":\n");
        constexpr int Shown = 10;
        for (int i = 0; i < result.failures.size() && i < Shown; ++i)
            text += QStringLiteral("\n") + fileNamePart(result.failures.at(i).source) + QStringLiteral(": ") +
                    result.failures.at(i).reason;
        if (result.failures.size() > Shown)
            text += QStringLiteral("\n...");
        text += QStringLiteral("\n\nKryssa i \"Skapa och visa publikationsresultat\" för att se alla fel.");
        msgBox(QStringLiteral("Publikationen är ofullständig"), text, MsgIcon::Exclamation, MsgButtons::OK);
    }
    m_holdLog = false;
    m_logLines.clear();
    if (self)
        close();
}

bool ExportList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        m_programEnding = true;
        // Stops the work as Avbryt does; closing (which the quit tries
        // next) is refused while it runs.
        if (m_busy)
            m_cancel = true;
    }
    return DefaultWindow::eventFilter(watched, event);
}

QString ExportList::endingNote() const
{
    return m_programEnding ? QStringLiteral("\n\nProgrammet avslutas.") : QString();
}

void ExportList::closeEvent(QCloseEvent *event)
{
    // Closing while the collection or the copying runs stops it; the window
    // closes when the work has let go.
    if (m_busy) {
        m_cancel = true;
        event->ignore();
        return;
    }
    DefaultWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------

QString outsideFilesText(int count)
{
    if (count == 1)
        return QStringLiteral("1 fil ligger utanför webbplatsens mapp och är markerad i listorna; ta bort den om den "
                              "inte ska publiceras.");
    return QString::number(count)
           + QStringLiteral(" filer ligger utanför webbplatsens mapp och är markerade i listorna; ta bort dem om de "
                            "inte ska publiceras.");
}

void CollectPublicationFiles()
{
    Form1 *doc = ActiveDocument();
    if (!doc) {
        msgBox(PublishTitle, QStringLiteral("Det finns inget öppet dokument att publicera..."), MsgIcon::Information,
               MsgButtons::OK);
        return;
    }
    if (doc->Tag > 0 && doc->Tag < DocStates().size() && DocStates()[doc->Tag].Dirty) {
        msgBox(PublishTitle,
               QStringLiteral("Du måste spara aktuellt dokument först innan du kan skapa publikation av det! Spara "
                              "dokumentet och försök igen..."),
               MsgIcon::Information, MsgButtons::OK);
        return;
    }
    if (doc->isNeverSaved()) {
        msgBox(PublishTitle, QStringLiteral("Aktuellt dokument är tomt! Finns inget att publicera..."),
               MsgIcon::Information, MsgButtons::OK);
        return;
    }
    // A second start while the first collection lets events run waits its turn.
    static bool running = false;
    if (running)
        return;
    running = true;
    const QString path = doc->Caption();
    const QString text = doc->Text1->toRawText();
    ExportList *w = ExportList::instance();
    QPointer<ExportList> guard(w);
    const bool done = w->runCollection(path, text);
    running = false;
    if (!done || !guard)
        return;
    QString message = QStringLiteral(
        "Lägg till eller ta bort filer efter behov då programmet ej kan garantera att samtliga filer har hittats, "
        "detta p.g.a alla olika utseenden på koder som är tillåtna samt ständigt tillkommer. Spara sedan din "
        "publikation när du är klar.");
    if (const int outside = w->outsideCount(); outside > 0)
        message += QStringLiteral("\n\n") + outsideFilesText(outside);
    msgBox(QStringLiteral("Insamling av filer är klar"), message, MsgIcon::Information, MsgButtons::OK);
    // The message hands the focus back to the main window; the lists are
    // what the user works on next.
    if (guard && w->isVisible()) {
        w->raise();
        w->activateWindow();
    }
}

void registerPublicationCommands()
{
    Dispatcher::registerCommand(QStringLiteral("MakePublication"), [](CommandTool *) { CollectPublicationFiles(); });
}
