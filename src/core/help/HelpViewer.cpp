/*
 * Shows help topics in two kinds of window. HelpViewer is the single help window, with a keyword
 * list searched through HelpIndex on the left and a browser on the right. openHelpFile loads an
 * index, after which showContents, showKeyword and showTopic load a topic and bring the window up;
 * the window is placed once, below the main window's menu bar. HelpPopup shows one topic in a
 * pop-up sized to its text, g_popup keeps at most one pop-up open, and a link clicked in it closes
 * it and carries the target into the help window. Both windows read topics through HelpBrowser.
 */
#include "core/help/HelpViewer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCollator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <QVBoxLayout>

#include "core/base/MainWindow.h"
#include "platform/SafeRead.h"
#include "platform/WindowPlacement.h"

namespace {
// A guarded pointer, so it turns null by itself once a closed pop-up has been deleted. showTopic
// closes the pop-up it points at before making another.
QPointer<HelpPopup> g_popup;

QString defaultTitle()
{
    return QStringLiteral("Hjälp");
}

// Topics and their pictures are read through the safe reader: a FIFO or a
// device among the help files cannot hang the window, and a damaged topic
// says what is wrong with it instead of showing as an empty page.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Relative names such as pictures or linked topics are resolved against the page on view,
        // so a topic in a sub-folder finds the files beside it.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        const QString path = url.toLocalFile();
        if (type == QTextDocument::HtmlResource) {
            const TextCodec::CheckedData read = readHelpFile(path);
            if (read.ok())
                return read.lines.join(QLatin1Char('\n'));
            // A topic that fails to read becomes a one-line page naming the file and the reader's
            // reason. Both are HTML-escaped so they show as text inside the markup.
            return QStringLiteral("<p>Hjälpavsnittet kan inte visas: filen ") + path.toHtmlEscaped() +
                   QLatin1Char(' ') + read.why.toHtmlEscaped() + QStringLiteral("</p>");
        }
        if (type == QTextDocument::ImageResource) {
            const FileRead f = readRegularFile(path);
            // A picture that cannot be read as a regular file gives a null value, so the browser
            // lacks that image while the page itself still shows.
            return f.status == FileRead::Status::Ok ? QVariant(f.bytes) : QVariant();
        }
        return QTextBrowser::loadResource(type, name);
    }
};
} // namespace

HelpViewer::HelpViewer()
    : QWidget(nullptr, Qt::Window)
{
    // With WA_DeleteOnClose, closing deletes the window together with its widgets and its loaded
    // index.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(defaultTitle());

    auto *left = new QWidget(this);
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Skriv de första bokstäverna i sökordet:"), left);
    searchEdit = new QLineEdit(left);
    label->setBuddy(searchEdit);
    searchNote = new QLabel(left);
    searchNote->setWordWrap(true);
    searchNote->hide();
    keywordList = new QListWidget(left);
    cmdShow = new QPushButton(QStringLiteral("&Visa"), left);
    cmdShow->setToolTip(QStringLiteral("Visa ämnet för markerat sökord"));
    ll->addWidget(label);
    ll->addWidget(searchEdit);
    ll->addWidget(searchNote);
    ll->addWidget(keywordList, 1);
    ll->addWidget(cmdShow);

    auto *right = new QWidget(this);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    cmdContents = new QPushButton(QStringLiteral("&Innehåll"), right);
    cmdContents->setToolTip(QStringLiteral("Visa hjälpens innehållsförteckning"));
    cmdBack = new QPushButton(QStringLiteral("&Bakåt"), right);
    cmdBack->setToolTip(QStringLiteral("Gå tillbaka till föregående ämne"));
    cmdBack->setEnabled(false);
    buttons->addWidget(cmdContents);
    buttons->addWidget(cmdBack);
    buttons->addStretch(1);
    browser = new HelpBrowser(right);
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    rl->addLayout(buttons);
    rl->addWidget(browser, 1);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split);
    resize(820, 560);

    connect(searchEdit, &QLineEdit::textEdited, this, [this](const QString &t) { fillKeywordList(t); });
    connect(searchEdit, &QLineEdit::returnPressed, this, &HelpViewer::showChosenKeyword);
    connect(keywordList, &QListWidget::itemActivated, this, [this](QListWidgetItem *) { showChosenKeyword(); });
    connect(cmdShow, &QPushButton::clicked, this, &HelpViewer::showChosenKeyword);
    connect(cmdContents, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(cmdBack, &QPushButton::clicked, browser, &QTextBrowser::backward);
    // Back follows the browser's own history, and the button is enabled only while that history
    // has a step to go back to.
    connect(browser, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    // m_topic also follows clicked links and Back, not only showTopic. A source that is not a
    // local file leaves it unchanged.
    connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &u) {
        if (u.isLocalFile())
            m_topic = u.toLocalFile();
    });
}

HelpViewer::~HelpViewer() = default;

bool HelpViewer::openHelpFile(const QString &indexPath, TextCodec::CheckedData *problem)
{
    // A failed load returns before anything is changed, so the window keeps its previous index,
    // title and page.
    std::optional<HelpIndex> idx = HelpIndex::load(indexPath, problem);
    if (!idx)
        return false;
    // Reloading the same file keeps the history and the current topic. Only a different file
    // clears them, so Back cannot lead into the other file's topics.
    const bool otherFile = indexPath != m_helpFile;
    m_index = *idx;
    m_helpFile = indexPath;
    setWindowTitle(m_index.title().isEmpty() ? defaultTitle() : m_index.title());
    if (otherFile) {
        browser->clearHistory();
        m_topic.clear();
    }
    searchNote->hide();
    // The list is refilled from whatever the search box holds, so a search typed earlier stays
    // applied to the new index.
    fillKeywordList(searchEdit->text());
    return true;
}

QRect HelpViewer::placeBelow(const QSize &frame, int clearBelow, const QRect &screen)
{
    // Example: a 600x700 frame, clearBelow 40 and a 1920x1080 screen at 0,0 give top 40, height
    // min(700, 1040) = 700, left max(0, 1320) = 1320. A frame 2000 wide gets left 0 and width
    // 1920. A clearBelow beyond the screen is clamped to its last row.
    const int top = std::clamp(clearBelow, screen.top(), screen.bottom());
    const int height = std::min(frame.height(), screen.bottom() + 1 - top);
    const int left = std::max(screen.left(), screen.right() + 1 - frame.width());
    return QRect(left, top, std::min(frame.width(), screen.width()), height);
}

void HelpViewer::placeClearOfMenuBar()
{
    // Left to the window manager the window may open over the main window's
    // menus, the very place the user goes next.
    QWidget *main = mainWindow();
    if (!main || !main->isVisible() || main->isMinimized())
        return;
    const QScreen *screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Without a visible menu bar, the line to keep clear is the main window's top. With one, it is
    // the menu bar's bottom edge in global coordinates.
    int clearBelow = main->mapToGlobal(QPoint(0, 0)).y();
    if (auto *mb = main->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly); mb && mb->isVisible())
        clearBelow = mb->mapToGlobal(QPoint(0, mb->height())).y();
    const QMargins frame = WindowPlacement::usualFrame();
    // placeBelow works on the outer frame, so the usual frame margins are added to the client size
    // first and removed again before resize. The result never falls below the minimum size hint,
    // and move places the frame's top left at the computed corner.
    const QRect place = placeBelow(size().grownBy(frame), clearBelow, screen->availableGeometry());
    resize(place.size().shrunkBy(frame).expandedTo(minimumSizeHint()));
    move(place.topLeft());
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    // Whatever has the focus, Escape closes the window as it does a pop-up topic.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpViewer::bringUp()
{
    // Placement happens only before the first showing. m_placed is set even when
    // placeClearOfMenuBar returns early, so later calls leave the window wherever it is.
    if (!isVisible() && !m_placed) {
        m_placed = true;
        placeClearOfMenuBar();
    }
    // A minimized window is restored with showNormal, since show alone would not bring it back to
    // normal size.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpViewer::showTopic(const QString &topicPath)
{
    m_topic = topicPath;
    browser->setSource(QUrl::fromLocalFile(topicPath));
    bringUp();
}

void HelpViewer::showContents()
{
    const QString c = m_index.contentsTopic();
    if (!c.isEmpty())
        showTopic(c);
    else
        bringUp();
}

bool HelpViewer::showKeyword(const QString &keyword)
{
    // The box shows the trimmed keyword and the list is filled for it, so the neighbouring
    // keywords are listed whether or not the exact one exists.
    searchEdit->setText(keyword.trimmed());
    fillKeywordList(keyword);
    const QString topic = m_index.topicForKeyword(keyword);
    if (!topic.isEmpty()) {
        searchNote->hide();
        showTopic(topic);
        return true;
    }
    // An empty list means no keyword begins with or contains the text. The full sorted list then
    // replaces it, so there is still something to choose.
    if (keywordList->count() == 0) {
        searchNote->setText(QStringLiteral("Inget sökord i hjälpen liknar \"%1\". Skriv ett annat ord i rutan ovan.")
                                .arg(keyword.trimmed()));
        fillKeywordList(QString());
    } else {
        searchNote->setText(QStringLiteral("Hittade inget ämne för \"%1\". Välj ett närliggande sökord i listan.")
                                .arg(keyword.trimmed()));
    }
    searchNote->show();
    // The topic shown before is no answer to this search: the contents take
    // its place (Back returns to it).
    if (!m_index.contentsTopic().isEmpty()) {
        showTopic(m_index.contentsTopic());
    } else {
        m_topic.clear();
        browser->clear();
        bringUp();
    }
    // Focus moves to the search box so another word can be typed at once.
    searchEdit->setFocus();
    return false;
}

QString HelpViewer::searchText() const
{
    return searchEdit->text();
}

QStringList HelpViewer::listedKeywords() const
{
    QStringList out;
    for (int i = 0; i < keywordList->count(); ++i)
        out << keywordList->item(i)->text();
    return out;
}

void HelpViewer::fillKeywordList(const QString &text)
{
    QStringList words = m_index.keywordsMatching(text);
    // Only the unfiltered list is sorted, by Swedish collation ignoring case, so Å, Ä and Ö come
    // after Z. A filtered list keeps the order from keywordsMatching, with beginnings first.
    if (text.trimmed().isEmpty()) {
        QCollator coll(QLocale(QLocale::Swedish, QLocale::Sweden));
        coll.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(words.begin(), words.end(), [&](const QString &a, const QString &b) { return coll.compare(a, b) < 0; });
    }
    keywordList->clear();
    keywordList->addItems(words);
    // The first row is made current so that Return in the search box or the Show button opens it
    // without a click in the list.
    if (keywordList->count() > 0)
        keywordList->setCurrentRow(0);
}

void HelpViewer::showChosenKeyword()
{
    QListWidgetItem *it = keywordList->currentItem();
    // With an empty list there is no current item and nothing happens. A listed keyword whose
    // topic name is empty leaves both the page and the note unchanged.
    if (!it)
        return;
    const QString topic = m_index.topicForKeyword(it->text());
    if (!topic.isEmpty()) {
        searchNote->hide();
        showTopic(topic);
    }
}

HelpPopup *HelpPopup::existing()
{
    return g_popup;
}

HelpPopup::HelpPopup()
    : QFrame(nullptr, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HelpPopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    browser = new HelpBrowser(this);
    browser->setFrameStyle(QFrame::NoFrame);
    // Links are not followed inside the pop-up; anchorClicked passes them on to the help window
    // instead.
    browser->setOpenLinks(false);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(browser);
    // A link in a pop-up leads on into the help window.
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const QUrl target = browser->source().resolved(url);
        // The help file is copied before close(), because close() with WA_DeleteOnClose schedules
        // the pop-up's deletion. After the close, only the copy and the already resolved target
        // are used.
        const QString helpFile = m_helpFile;
        close();
        // A link to anything other than a local file only closes the pop-up.
        if (target.isLocalFile()) {
            HelpViewer *v = HelpViewer::instance();
            // The window gets the pop-up's help file with its keyword index,
            // so its list is filled and searchable as when opened at a keyword.
            if (!helpFile.isEmpty() && (v->helpFile() != helpFile || v->index().keywords().isEmpty()))
                v->openHelpFile(helpFile);
            v->showTopic(target.toLocalFile());
        }
    });
}

HelpPopup::~HelpPopup() = default;

HelpPopup *HelpPopup::showTopic(const QString &topicPath, const QPoint &where, const QString &helpFile)
{
    // The previous pop-up is closed before the new one is made, so at most one is open.
    if (g_popup)
        g_popup->close();
    auto *p = new HelpPopup;
    g_popup = p;
    p->m_topic = topicPath;
    p->m_helpFile = helpFile;
    p->browser->setSource(QUrl::fromLocalFile(topicPath));
    const int width = 420;
    // Measured on a copy: the browser lays its own document out to its current width.
    std::unique_ptr<QTextDocument> measure(p->browser->document()->clone());
    // The text width leaves room for the browser's frame on both sides plus 8 more pixels.
    measure->setTextWidth(width - 2 * p->browser->frameWidth() - 8);
    // The height is the laid-out text plus 12, kept between 60 and 420. Text 150 high gives 162,
    // text 500 high gives 420, and text 30 high gives 60.
    const int height = qBound(60, int(measure->size().height()) + 12, 420);
    p->resize(width, height);
    // The pop-up opens 8 pixels right of and below the point, then is pushed back inside the
    // available area of the screen under that point. At x 1800 on a screen running from 0 to 1919
    // it moves to 1499. qMax keeps the bounds in order on a screen smaller than the pop-up, which
    // then sits at the left or top edge. With no screen at the point, the position is used as it
    // is.
    QPoint pos = where + QPoint(8, 8);
    if (QScreen *s = QGuiApplication::screenAt(where)) {
        const QRect r = s->availableGeometry();
        pos.setX(qBound(r.left(), pos.x(), qMax(r.left(), r.right() - width)));
        pos.setY(qBound(r.top(), pos.y(), qMax(r.top(), r.bottom() - height)));
    }
    p->move(pos);
    p->show();
    return p;
}

void HelpPopup::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the pop-up with any modifier held, whereas the help window reacts only to
    // Escape alone.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}
