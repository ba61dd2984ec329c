#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/DefaultWindow.h"
#include "sitetools/HttpFetch.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "TCP/IP Kommunikation mot server": fetches one page from a web server by
// its address, shows its text, keeps it in the installation folder's
// "nerladdat via http.htm" and opens that file as a document. Also keeps the
// user's own list of addresses ("download urls.ini"). Shown without blocking;
// the fetch runs while the window goes on answering, so it can be cancelled.
class TcpBox : public DefaultWindow<TcpBox> {
    Q_OBJECT
    friend class DefaultInstance<TcpBox>;

public:
    // The tool "OpenInternet".
    static void showModeless();

    // The address list and the result file, in the installation folder.
    static QString urlListPath();
    static QString resultPath();
    static QString resultFileName() { return QStringLiteral("nerladdat via http.htm"); }

    QGroupBox *Panel3D1 = nullptr;      // "Hämta dokument via internet"
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;           // "Sökväg till Web-server samt dokument:"
    QComboBox *txtHost = nullptr;       // the address, with the own list
    QLabel *Label4 = nullptr;           // "Avbrottstid:"
    QComboBox *Combo1 = nullptr;        // the time-out in seconds
    QPushButton *cmdUtfor = nullptr;    // "&Hämta"
    QPushButton *Avbryt = nullptr;      // "&Avbryt": stops a fetch under way
    QPushButton *SSCommand2 = nullptr;  // "&Spara sökvägen"
    QToolButton *Command1 = nullptr;    // edit the own list
    QProgressBar *Progress = nullptr;
    QLabel *Label2 = nullptr;           // "Innehåll:"
    QPlainTextEdit *Text1 = nullptr;    // the fetched text, or its beginning
    QLabel *PartShown = nullptr;        // says when only the beginning is shown
    QLineEdit *Text2 = nullptr;         // " Port: "
    QLineEdit *Logg = nullptr;          // the transfer state
    QPushButton *SSCommand3 = nullptr;  // "&Infoga i editor"
    QPushButton *SSCommand1 = nullptr;  // "St&äng"

    void LoadDownloadUrls();
    void cmdUtfor_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void Command1_Click();
    bool isFetching() const;

    // The most of a fetched page "Innehåll" shows: laying out many megabytes
    // of one line would stop the window for long.
    static constexpr qsizetype ShownChars = 100000;

    // Test seam: called beside the window's loop at each step of storing a
    // fetched page ("encoded", "staged"), so a test can click Avbryt there.
    static void setStoringStepHook(std::function<void(const char *step)> hook);

Q_SIGNALS:
    // A fetch has ended, in whatever way (after its message, if any).
    void fetchEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TcpBox();
    void Form_Load();
    void fetchFinished(const HttpFetch::Result &result);
    struct Storing;
    void storePage(const QString &text, TextCodec::Encoding encoding);
    void pageStored(const std::shared_ptr<Storing> &job, bool staged, const QString &why);
    void cancelFetch();
    void setFetching(bool on);
    void showPage(const QString &text);

    HttpFetcher *m_fetcher = nullptr;
    std::shared_ptr<Storing> m_storing;   // the page of the last fetch, being stored
    QString m_timeoutText;   // the time-out the running fetch was started with
    int m_timeoutSeconds = 30;
    bool m_busyCursor = false;
};

// Opens a file of the installation folder in the desktop's text editor;
// a missing file does nothing.
void EditUrl(const QString &fileName);

// The tools of the HTTP download and telnet.
void registerNetworkToolCommands();
