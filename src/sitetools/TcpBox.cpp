/*
 * A modeless window that fetches a web page over HTTP or HTTPS, shows it, stores it in a result
 * file in the program's folder, and opens that file as a document on request. cmdUtfor_Click
 * checks the address and starts HttpFetcher. Its finished signal reaches fetchFinished, which
 * reports a failure, or shows the page and passes it to storePage. storePage encodes and stages
 * the file on a one-thread pool. pageStored, back on the window's thread, commits the file only
 * while the job is still m_storing; cancelFetch and closeEvent both clear m_storing. SSCommand3
 * opens the stored file, and the list of saved addresses is kept in a separate file.
 */
#include "sitetools/TcpBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QThreadPool>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"
#include "platform/ShortText.h"
#include "platform/TextCodec.h"
#include "sitetools/Telnet.h"

namespace {

// Used as the example in the address field's tool tip and in the address error messages.
const QString ExampleAddress = QStringLiteral("www.orbelune.se/index.htm");

} // namespace

// The saved addresses, one per line, read into the address list by LoadDownloadUrls and added to
// by SSCommand2_Click.
QString TcpBox::urlListPath()
{
    return AppPaths::path(QStringLiteral("download urls.ini"));
}

// The single result file. Every fetch that brings a page writes it again.
QString TcpBox::resultPath()
{
    return AppPaths::path(resultFileName());
}

TcpBox::TcpBox()
{
    setObjectName(QStringLiteral("TcpBox"));
    setWindowTitle(QStringLiteral("TCP/IP Kommunikation mot server"));
    setModal(false);

    auto *outer = new QVBoxLayout(this);
    Panel3D1 = new QGroupBox(QStringLiteral("Hämta dokument via internet"), this);
    outer->addWidget(Panel3D1);
    auto *lay = new QVBoxLayout(Panel3D1);

    Label1 = new QLabel(QStringLiteral(
                            "Från denna meny kan du hämta samt öppna ett Html-dokument från en web-server på Internet "
                            "eller lokalt nätverk. För att detta skall fungera så måste din dator vara uppkopplad mot "
                            "Internet nu eller ansluten till ett lokalt nätverk."),
                        Panel3D1);
    Label1->setWordWrap(true);
    lay->addWidget(Label1);

    auto *grid = new QGridLayout;
    Label3 = new QLabel(QStringLiteral("Sökväg till Web-server samt dokument:"), Panel3D1);
    txtHost = new QComboBox(Panel3D1);
    txtHost->setEditable(true);
    // Typed addresses are not added to the list by Enter. Only "Spara sökvägen" adds them, through
    // the list file.
    txtHost->setInsertPolicy(QComboBox::NoInsert);
    txtHost->setToolTip(QStringLiteral("Skriv in sökvägen till web-servern samt dokumentet, t ex ") + ExampleAddress);
    txtHost->setMinimumWidth(320);
    Label3->setBuddy(txtHost);
    Label4 = new QLabel(QStringLiteral("Avbrottstid:"), Panel3D1);
    // Filled with the time limits in Form_Load.
    Combo1 = new QComboBox(Panel3D1);
    Label4->setBuddy(Combo1);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(txtHost, 1, 0);
    grid->addWidget(Combo1, 1, 1);
    grid->setColumnStretch(0, 1);
    lay->addLayout(grid);

    auto *actions = new QHBoxLayout;
    cmdUtfor = makeButton(QStringLiteral("&Hämta"), QStringLiteral("Hämta och öppna dokumentet via internet eller nätverk"),
                          Panel3D1);
    // Enter in the address fetches it.
    cmdUtfor->setDefault(true);
    Avbryt = makeButton(QStringLiteral("&Avbryt"), QStringLiteral("Avbryt hämtningen"), Panel3D1);
    // Enabled only while a fetch or its storing is under way, through setFetching.
    Avbryt->setEnabled(false);
    SSCommand2 = makeButton(QStringLiteral("&Spara sökvägen"), QStringLiteral("Spara inskriven sökväg i egen lista"), Panel3D1);
    Command1 = new QToolButton(Panel3D1);
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command1->setToolTip(QStringLiteral("Redigera egen lista"));
    actions->addWidget(cmdUtfor);
    actions->addWidget(Avbryt);
    actions->addWidget(SSCommand2);
    actions->addWidget(Command1);
    actions->addStretch(1);
    lay->addLayout(actions);

    Progress = new QProgressBar(Panel3D1);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    lay->addWidget(Progress);

    Label2 = new QLabel(QStringLiteral("Innehåll:"), Panel3D1);
    Text1 = new QPlainTextEdit(Panel3D1);
    Text1->setReadOnly(true);
    Text1->setToolTip(QStringLiteral("Här visas det dokument du hämtat hem..."));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label2->setBuddy(Text1);
    PartShown = new QLabel(Panel3D1);
    PartShown->setWordWrap(true);
    // Shown only for a page longer than ShownChars.
    PartShown->hide();
    lay->addWidget(Label2);
    lay->addWidget(Text1, 1);
    lay->addWidget(PartShown);

    auto *status = new QHBoxLayout;
    Text2 = new QLineEdit(Panel3D1);
    Text2->setReadOnly(true);
    Text2->setMaximumWidth(110);
    Logg = new QLineEdit(Panel3D1);
    Logg->setReadOnly(true);
    status->addWidget(Text2);
    status->addWidget(Logg, 1);
    lay->addLayout(status);

    auto *bottom = new QHBoxLayout;
    SSCommand3 = makeButton(QStringLiteral("&Infoga i editor"), QStringLiteral("Läs in hämtat dokument i editorn"), this);
    // Enabled only after a page has been committed to the result file, by pageStored.
    SSCommand3->setEnabled(false);
    SSCommand1 = makeButton(QStringLiteral("St&äng"), QStringLiteral("Stäng detta fönster"), this);
    bottom->addStretch(1);
    bottom->addWidget(SSCommand3);
    bottom->addWidget(SSCommand1);
    outer->addLayout(bottom);
    resize(560, 520);

    // The fetcher is a child of the window, so the two are destroyed together.
    m_fetcher = new HttpFetcher(this);
    connect(m_fetcher, &HttpFetcher::stateChanged, this, [this](int state) {
        // A state with no text keeps the last message in the log field.
        const QString text = HttpFetch::stateText(state);
        if (!text.isEmpty())
            Logg->setText(text);
    });
    connect(m_fetcher, &HttpFetcher::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0) {
            // With a known size, progress is kept in tenths of a percent. Example: 250 of 1000
            // bytes gives 250. The clamp keeps the value within 0 to 1000 even if more arrives
            // than the size given.
            Progress->setRange(0, 1000);
            Progress->setValue(int(std::clamp<qint64>(received * 1000 / total, 0, 1000)));
        } else {
            // The size is not known: a moving bar says that data comes.
            Progress->setRange(0, 0);
        }
    });
    // Every end of a fetch, good or bad, goes through fetchFinished.
    connect(m_fetcher, &HttpFetcher::finished, this, &TcpBox::fetchFinished);

    connect(cmdUtfor, &QPushButton::clicked, this, &TcpBox::cmdUtfor_Click);
    connect(Avbryt, &QPushButton::clicked, this, &TcpBox::cancelFetch);
    connect(SSCommand2, &QPushButton::clicked, this, &TcpBox::SSCommand2_Click);
    connect(Command1, &QToolButton::clicked, this, &TcpBox::Command1_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &TcpBox::SSCommand3_Click);
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        // Closing goes through closeEvent, which ends a fetch under way. processEvents lets the
        // close take effect before the click returns.
        close();
        QCoreApplication::processEvents();
    });
}

void TcpBox::Form_Load()
{
    // The time limits in seconds. 30 is preselected.
    for (const char *item : {"5", "10", "15", "20", "30", "60"})
        Combo1->addItem(QString::fromLatin1(item));
    Combo1->setCurrentText(QStringLiteral("30"));
    LoadDownloadUrls();
}

void TcpBox::showModeless()
{
    // The window from instance() is shown without blocking. raise and activateWindow bring it to
    // the front if it was already open.
    TcpBox *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void TcpBox::LoadDownloadUrls()
{
    // The busy cursor lasts while the list file is read.
    BusyCursor busy;
    const QString path = urlListPath();
    // A missing or unreadable list leaves the address list as it was. Otherwise the file's lines
    // replace the whole list, and the first one is selected.
    if (!QFileInfo(path).isFile())
        return;
    const std::optional<QStringList> lines = TextCodec::readDataLines(path);
    if (!lines)
        return;
    txtHost->clear();
    txtHost->addItems(*lines);
    if (txtHost->count() > 0)
        txtHost->setCurrentIndex(0);
}

bool TcpBox::isFetching() const
{
    // A fetch counts as under way until its page is stored, not only while data arrives, so a
    // second Hämta is ignored until then.
    return m_fetcher->isRunning() || m_storing;
}

// Switches the buttons and the cursor between fetching and idle. Qt's override cursors stack, so
// m_busyCursor makes sure each one pushed is popped exactly once, however often this is called.
void TcpBox::setFetching(bool on)
{
    cmdUtfor->setEnabled(!on);
    Avbryt->setEnabled(on);
    if (on) {
        Progress->setRange(0, 100);
        Progress->setValue(0);
        // The arrow stays with the hourglass: the cancel button must still be clickable.
        if (!m_busyCursor) {
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
            m_busyCursor = true;
        }
    } else {
        // The range is set back from a moving bar (0 to 0) so that the bar stops. The value is
        // left as it is.
        Progress->setRange(0, 100);
        if (m_busyCursor) {
            QApplication::restoreOverrideCursor();
            m_busyCursor = false;
        }
    }
}

void TcpBox::cmdUtfor_Click()
{
    // Enter presses this button, so it can be reached while a fetch runs. It is then ignored.
    if (isFetching())
        return;
    const QString typed = txtHost->currentText();
    if (typed.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Felaktigt värde"), QStringLiteral("Ange sökvägen till server, t ex ") + ExampleAddress,
               MsgIcon::Exclamation);
        txtHost->setFocus();
        return;
    }
    // Only web pages: another scheme would read local files or reach other services.
    const HttpFetch::CheckedAddress address = HttpFetch::checkAddress(typed);
    if (address.problem != HttpFetch::AddressProblem::None) {
        QString text;
        switch (address.problem) {
        case HttpFetch::AddressProblem::BadPort:
            text = QStringLiteral("Portnumret i adressen måste vara ett tal mellan 1 och 65535, t ex www.orbelune.se:8080/index.htm");
            break;
        case HttpFetch::AddressProblem::NoServer:
            text = QStringLiteral("Adressen saknar namn på server, t ex ") + ExampleAddress;
            break;
        case HttpFetch::AddressProblem::Malformed:
            text = QStringLiteral("Adressen kan inte tolkas, kontrollera den och försök igen, t ex ") + ExampleAddress;
            break;
        // None cannot reach this switch. It is grouped with Empty and NotWeb so that every problem
        // has a message.
        case HttpFetch::AddressProblem::None:
        case HttpFetch::AddressProblem::Empty:
        case HttpFetch::AddressProblem::NotWeb:
            text = QStringLiteral("Endast dokument på en web-server (adresser som börjar med http:// eller https://) "
                                  "kan hämtas, t ex ") +
                   ExampleAddress;
            break;
        }
        msgBox(QStringLiteral("Felaktigt värde"), text, MsgIcon::Exclamation);
        txtHost->setFocus();
        return;
    }
    const QUrl &url = address.url;
    // Whatever this fetch brings, the page of an earlier one is no longer what the window shows.
    SSCommand3->setEnabled(false);
    PartShown->hide();
    Text1->clear();
    const int port = url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
    Text2->setText(QStringLiteral(" Port: ") + QString::number(port));
    // The time limit's text is kept for the timeout message, and its number for the fetch. Text
    // that is not a positive number falls back to 30 seconds.
    m_timeoutText = Combo1->currentText();
    bool ok = false;
    m_timeoutSeconds = m_timeoutText.toInt(&ok);
    if (!ok || m_timeoutSeconds <= 0)
        m_timeoutSeconds = 30;
    setFetching(true);
    // The fetcher takes the limit in milliseconds.
    m_fetcher->start(url, m_timeoutSeconds * 1000);
}

void TcpBox::fetchFinished(const HttpFetch::Result &result)
{
    using HttpFetch::Status;
    if (result.status == Status::Ok) {
        // Only a good page shows a full bar. Every failure sets it back to 0.
        Progress->setValue(Progress->maximum());
        showPage(result.text);
        // An empty answer leaves the file of the last fetch as it was.
        if (result.text.isEmpty()) {
            setFetching(false);
            Q_EMIT fetchEnded();
            return;
        }
        // The window stays in its fetching state until pageStored, so Avbryt can still give up the
        // page.
        storePage(result.text, result.encoding);
        return;
    }
    setFetching(false);

    // After a failure, nothing of the fetch stays in the window: not the page, the port or the
    // log.
    Text1->clear();
    PartShown->hide();
    Text2->clear();
    Logg->clear();
    Progress->setValue(0);
    QString title;
    QString text;
    // What libcurl could not do, told in our words.
    const QString failed = QStringLiteral("Hämtningen misslyckades: ") + result.errorString +
                           QStringLiteral(". Dokumentet hämtades inte...");
    switch (result.status) {
    case Status::Cancelled:
        // A cancel is the user's own choice. It is noted in the log, and no message box is shown.
        Logg->setText(QStringLiteral("Hämtningen avbröts..."));
        Q_EMIT fetchEnded();
        return;
    case Status::HttpError: {
        title = QStringLiteral("Dokumentet kunde inte hämtas");
        // The server's own words, which may be long or read as ours: a short piece, said to be its.
        QString reason = result.httpReason.simplified();
        // Example: a reason of 80 characters keeps its first 60, trimmed, followed by "…". A
        // reason of 60 or fewer is kept whole.
        if (reason.size() > 60)
            reason = reason.left(60).trimmed() + QStringLiteral("…");
        text = QStringLiteral("Servern svarade med felkod ") + QString::number(result.httpStatus) +
               (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QStringLiteral(")")) +
               QStringLiteral(", dokumentet kunde inte hämtas. Kontrollera sökvägen och försök igen...") +
               (reason.isEmpty() ? QString() : QStringLiteral("\n\nTexten inom parentes kommer från servern."));
        break;
    }
    case Status::TooLarge:
        title = QStringLiteral("Dokumentet är för stort");
        // The limit is given in whole MB. The integer division drops any remainder. A packed page
        // is said to grow beyond the limit when unpacked.
        text = (result.packed ? QStringLiteral("Dokumentet är packat och blir större än ")
                              : QStringLiteral("Dokumentet är större än ")) +
               QString::number(HttpFetch::MaxBytes / (1024 * 1024)) +
               (result.packed ? QStringLiteral(" MB uppackat, hämtningen avbryts...")
                              : QStringLiteral(" MB, hämtningen avbryts..."));
        break;
    case Status::Cut:
        title = QStringLiteral("Överföringen avbröts");
        text = QStringLiteral("Förbindelsen med servern bröts innan hela dokumentet var hämtat, försök igen...");
        break;
    case Status::BadEncoding:
        title = QStringLiteral("Okänd teckenkodning");
        // Without a named character set the page's own byte-order mark chose it.
        text = result.charset.isEmpty()
                   ? QStringLiteral("Dokumentet kunde inte läsas: innehållet kan inte läsas i den teckenkodning som "
                                    "dess inledande byte-ordningsmärke anger...")
                   : QStringLiteral("Dokumentet kunde inte läsas: servern anger teckenkodningen \"") + result.charset
                         + QStringLiteral("\", men innehållet kan inte läsas i den kodningen...");
        break;
    case Status::BadPacking:
        title = QStringLiteral("Dokumentet kunde inte packas upp");
        text = QStringLiteral("Servern skickade dokumentet packat, men det packade innehållet är skadat. "
                              "Dokumentet hämtades inte...");
        break;
    case Status::SslError:
        title = QStringLiteral("Säker förbindelse saknas");
        // Without an error text, the certificate is named as the cause. Otherwise the shared text
        // gives the fetcher's own words.
        text = result.errorString.isEmpty()
                   ? QStringLiteral("Serverns certifikat kunde inte godkännas, så ingen säker förbindelse kunde upprättas. "
                                    "Dokumentet hämtades inte...")
                   : failed;
        break;
    case Status::TooManyRedirects:
        title = QStringLiteral("Dokumentet kunde inte hämtas");
        text = QStringLiteral("Servern hänvisar vidare till en ny adress gång på gång (mer än 10 gånger), troligen i en "
                              "slinga. Dokumentet hämtades inte...");
        break;
    case Status::BadRedirect:
        title = QStringLiteral("Dokumentet kunde inte hämtas");
        // The refused address is shortened in the middle, so a long one does not make the box
        // wider than the screen.
        text = QStringLiteral("Servern hänvisar vidare till adressen ") + shortenedInMiddle(result.refusedAddress) +
               QStringLiteral(", som inte följs: endast adresser som börjar med http:// eller https:// hämtas, och "
                              "aldrig från https:// till http://. Dokumentet hämtades inte...");
        break;
    case Status::TransferError:
        title = QStringLiteral("Dokumentet kunde inte hämtas");
        text = failed;
        break;
    case Status::ProxyError:
    case Status::ProxyRefused:
        // Named by its server and port, never with the name and password its variable may hold.
        title = result.status == Status::ProxyError ? QStringLiteral("Proxyservern svarar inte")
                                                    : QStringLiteral("Dokumentet kunde inte hämtas");
        text = QStringLiteral("Proxyservern ") + shortenedInMiddle(result.proxy) + QStringLiteral(" ") +
               result.errorString +
               QStringLiteral(". Dokumentet hämtades inte. Kontrollera proxyservern som anges i miljövariabeln ") +
               result.proxyVariable + QStringLiteral(" och försök igen...");
        break;
    case Status::BadProxy:
        // Nothing of what the variable holds is shown: it may hold a name and a password.
        title = QStringLiteral("Dokumentet kunde inte hämtas");
        text = QStringLiteral("Miljövariabeln ") + result.proxyVariable +
               QStringLiteral(" är ingen giltig adress till en proxyserver. Dokumentet hämtades inte. Rätta "
                              "miljövariabeln ") +
               result.proxyVariable + QStringLiteral(" och försök igen...");
        break;
    case Status::TooSlow:
        title = QStringLiteral("Hämtningen tog för lång tid");
        // The whole fetch has its own limit, a multiple of the chosen time. The message gives that
        // product, not the chosen time.
        text = QStringLiteral("Servern svarade, men hela dokumentet kom inte fram inom hämtningens tidsgräns på ") +
               QString::number(m_timeoutSeconds * HttpFetch::WholeFetchTimeouts) +
               QStringLiteral(" sekunder, uppkopplingen avbryts...");
        break;
    case Status::NotText:
        title = QStringLiteral("Inget textdokument");
        text = QStringLiteral("Servern skickade inte ett textdokument") +
               (result.contentType.isEmpty()
                    ? QStringLiteral(" utan binära data")
                    : QStringLiteral(" utan innehåll av typen ") + QString::fromLatin1(result.contentType.split(';').value(0).trimmed())) +
               QStringLiteral(". Det kan inte läsas in i editorn och sparades inte...");
        break;
    case Status::BadTransfer:
        title = QStringLiteral("Överföringen avbröts");
        text = QStringLiteral("Servern angav längder på dokumentet eller dess delar som inte stämmer med det som skickades. "
                              "Dokumentet hämtades inte...");
        break;
    // Ok cannot reach here either. Timeouts and network errors share one message, which names the
    // chosen time limit.
    case Status::Ok:
    case Status::Timeout:
    case Status::NetworkError:
        title = QStringLiteral("Avbrottstid på ") + m_timeoutText + QStringLiteral(" sekunder uppnådd");
        text = QStringLiteral("Inget svar från angiven dator, uppkopplingen avbryts...") +
               (result.errorString.isEmpty() ? QString() : QStringLiteral("\n\nOrsak: ") + result.errorString + u'.');
        break;
    }
    msgBox(title, text, MsgIcon::Exclamation);
    // Reached after every failure that shows a box, once the user has closed it.
    Q_EMIT fetchEnded();
}

// A page being stored: given up on by Avbryt or the window's closing, it is not written, and the
// window hears no more of it. The worker writes it beside the result file; it takes the file's place
// only on the window's thread, where Avbryt is heard, and only while it is still wanted.
struct TcpBox::Storing {
    // A guarded pointer, so a job that outlives its window finds it null.
    QPointer<TcpBox> window;   // looked at on the window's thread only
    // Atomic because it is set on the window's thread and read on the worker's.
    std::atomic<bool> givenUp{false};
    // Written by the worker with stage. pageStored then either commits it or discards it.
    StagedFile file;
};

namespace {

// Pages are stored one at a time, in the order they came: a page given up on can never be written
// after the page of a later fetch.
QThreadPool &storing()
{
    static QThreadPool pool;
    // One thread, set on every call. The static pool is made on the first call.
    pool.setMaxThreadCount(1);
    return pool;
}

std::function<void(const char *)> &storingStepHook()
{
    // Empty unless setStoringStepHook has set it. It is then called on the worker thread with the
    // name of each step reached.
    static std::function<void(const char *)> hook;
    return hook;
}

void storingStep(const char *step)
{
    if (storingStepHook())
        storingStepHook()(step);
}

} // namespace

// Replaces the hook for all later storing. Pass an empty function to remove it.
void TcpBox::setStoringStepHook(std::function<void(const char *step)> hook)
{
    storingStepHook() = std::move(hook);
}

// The page is encoded and written beside the window's loop: for a large one that takes longer than a
// turn of the loop may.
void TcpBox::storePage(const QString &text, TextCodec::Encoding encoding)
{
    // The job is shared by the worker and the window. m_storing marks it as the page still wanted,
    // until it is committed or given up.
    const auto job = std::make_shared<Storing>();
    job->window = this;
    m_storing = job;
    // The path is taken now, on the window's thread. The text is captured by value, so the worker
    // does not depend on the caller's string.
    storing().start([job, text, encoding, path = resultPath()] {
        // A job given up on before the worker reaches it does nothing at all.
        if (job->givenUp)
            return;
        // The closing line break follows the page's own: a CR LF after
        // LF lines would make the document one of mixed line breaks.
        const bool lfOnly = text.contains(u'\n') && !text.contains(QStringLiteral("\r\n"));
        const QString stored = text + (lfOnly ? QStringLiteral("\n") : QStringLiteral("\r\n"));
        bool fits = true;
        QByteArray bytes = TextCodec::encodeDocument(stored, encoding, false, &fits);
        // A page that does not fit its own encoding is written as UTF-8 instead.
        if (!fits)
            bytes = TextCodec::encodeDocument(stored, TextCodec::Encoding::Utf8, false);
        storingStep("encoded");
        // Checked again after encoding, which may take long, so that a page given up on meanwhile
        // is not staged.
        if (job->givenUp)
            return;
        QString why;
        const bool staged = job->file.stage(path, bytes, &why);
        storingStep("staged");
        // The result goes to the application object with a queued call, so it runs on the window's
        // thread. If the window has been deleted by then, the call does nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, staged, why] {
                if (job->window)
                    job->window->pageStored(job, staged, why);
            },
            Qt::QueuedConnection);
    });
}

void TcpBox::pageStored(const std::shared_ptr<Storing> &job, bool staged, const QString &why)
{
    // A job that is no longer current was given up on, or replaced by a later fetch. Its staged
    // file is thrown away.
    if (job != m_storing) {
        job->file.discard();   // given up on: the file stays as it was
        return;
    }
    // Cleared before the commit, so the window is idle again whatever the outcome.
    m_storing.reset();
    setFetching(false);
    QString error = why;
    // The commit runs only if the staging worked. A failed commit puts its own reason in error, in
    // place of the staging's.
    if (staged && job->file.commit(&error)) {
        SSCommand3->setEnabled(true);
    } else {
        // The page stays in view but is not in the file, so the note pointing to "Infoga i editor"
        // is hidden.
        PartShown->hide();
        msgBox(QStringLiteral("Fel vid sparande"),
               QStringLiteral("Det hämtade dokumentet kunde inte sparas i ") + shortenedInMiddle(resultPath()) +
                   QStringLiteral(": ") + error,
               MsgIcon::Exclamation);
    }
    Q_EMIT fetchEnded();
}

// Avbryt: stops the fetch, or gives up storing the page it brought; either way the window has no page.
void TcpBox::cancelFetch()
{
    // While data is still arriving, the fetcher is asked to stop, and its result reaches
    // fetchFinished.
    if (!m_storing)
        return m_fetcher->cancel();
    // exchange clears m_storing and marks the job in one statement. The worker then stops at its
    // next check, and pageStored discards whatever was staged.
    std::exchange(m_storing, nullptr)->givenUp = true;
    HttpFetch::Result cancelled;
    cancelled.status = HttpFetch::Status::Cancelled;
    // A made-up cancelled result takes the same path as a cancelled fetch: idle buttons and
    // cursor, the log line, and fetchEnded.
    fetchFinished(cancelled);
}

void TcpBox::showPage(const QString &text)
{
    // A page of up to ShownChars characters is shown whole.
    if (text.size() <= ShownChars) {
        Text1->setPlainText(text);
        return;
    }
    // A longer page shows only its first ShownChars characters, with a note giving both counts in
    // the locale's number format. The whole page is still stored.
    Text1->setPlainText(text.left(ShownChars));
    PartShown->setText(QStringLiteral("Här visas bara början av dokumentet (") + QLocale().toString(ShownChars) +
                       QStringLiteral(" av ") + QLocale().toString(text.size()) +
                       QStringLiteral(" tecken). Hela dokumentet läses in i editorn med \"Infoga i editor\"."));
    PartShown->show();
}

void TcpBox::SSCommand2_Click()
{
    // A password is not kept in the clear: the user types it again when fetching.
    // Trimmed as the fetch trims it: the address stored is the one fetched.
    const QString address = HttpFetch::withoutPassword(txtHost->currentText().trimmed());
    if (address.isEmpty()) {
        msgBox(QStringLiteral("Felaktiga värden angivna"), QStringLiteral("Adress till server saknas, försök igen..."),
               MsgIcon::Exclamation);
        return;
    }
    {
        BusyCursor busy;
        const QString path = urlListPath();
        QString why;
        if (!TextCodec::appendDataLine(path, address, &why)) {
            // The busy cursor ends before the message box, so the box gets the normal pointer.
            busy.end();
            msgBox(QStringLiteral("Fel vid sparande"),
                   QStringLiteral("Sökvägen kunde inte sparas i ") + shortenedInMiddle(path) + QStringLiteral(": ") + why,
                   MsgIcon::Exclamation);
            return;
        }
    }
    // Reloading the list makes the new address appear and selects the first address.
    LoadDownloadUrls();
}

void TcpBox::Command1_Click()
{
    // Opens the list of saved addresses in the user's text editor. The list is read again at the
    // next Form_Load or save.
    EditUrl(QStringLiteral("download urls.ini"));
}

void EditUrl(const QString &fileName)
{
    const QString path = AppPaths::path(fileName);
    // A list that was never saved does not exist yet, and nothing is opened.
    if (!QFileInfo(path).isFile())
        return;
    // The callback runs only if no program could open the file.
    Services::launcher().openUrl(QUrl::fromLocalFile(path), [path] {
        msgBox(QStringLiteral("Redigera egen lista"),
               QStringLiteral("Filen ") + shortenedInMiddle(path) + QStringLiteral(" kunde inte öppnas i någon textredigerare!"),
               MsgIcon::Exclamation);
    });
}

void TcpBox::SSCommand3_Click()
{
    const QString path = resultPath();
    // Already open, or unreadable: the user has been told, and the window stays.
    if (!OpenDocument(path))
        return;
    // Only a document that was actually opened is added to the recent files and made active.
    AddRecentFile(path);
    UserChoseActiveDocument();
    // The warning comes after the opening, because the next fetch writes over this same file.
    msgBox(QStringLiteral("Viktigt"),
           QStringLiteral("Filen \"") + resultFileName() +
               QStringLiteral("\" är temporär fil, och kommer att skrivas över vid nästa nerladdning! Spara därför om detta "
                              "dokument med ett eget filnamn..."),
           MsgIcon::Information);
    close();
    QCoreApplication::processEvents();
}

void TcpBox::closeEvent(QCloseEvent *event)
{
    // A fetch under way ends with its window.
    if (isFetching()) {
        // Disconnecting comes first, so a result arriving after the close never reaches
        // fetchFinished.
        m_fetcher->disconnect(this);
        m_fetcher->cancel();
        // A page being stored is given up on, so it is never written after the window has gone.
        if (m_storing)
            std::exchange(m_storing, nullptr)->givenUp = true;
    }
    // Called in every case, so an override cursor pushed for a fetch is popped even when the
    // window closes in the middle of it.
    setFetching(false);
    DefaultWindow::closeEvent(event);
}

void registerNetworkToolCommands()
{
    // "OpenInternet" shows the fetch window without blocking; "Telnet" runs StartTelnet.
    Dispatcher::registerCommand(QStringLiteral("OpenInternet"), [](CommandTool *) { TcpBox::showModeless(); });
    Dispatcher::registerCommand(QStringLiteral("Telnet"), [](CommandTool *) { StartTelnet(); });
}
