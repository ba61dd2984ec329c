#include "Fakes.h"

#include <algorithm>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <utility>

void FakePrompts::expect(const QString &textContains, int answer, const QString &titleContains)
{
    m_expect.append({textContains, titleContains, answer});
}

void FakePrompts::expectInput(const QString &promptContains, const QString &answer)
{
    m_inputs.append({promptContains, answer});
}

int FakePrompts::messageBox(const MessageRequest &r)
{
    // The box is logged and onShow runs before any matching, so an unscripted box still appears in
    // shown.
    shown.append(r);
    if (onShow)
        onShow(r);
    // What the box shows: its text, and the lines of its list.
    const auto shows = [&r](const QString &part) {
        return r.text.contains(part)
               || std::any_of(r.details.cbegin(), r.details.cend(),
                              [&part](const QString &line) { return line.contains(part); });
    };
    // The search runs from the front and the match is removed, so two equal expectations answer
    // two boxes in the order they were scripted; an empty textContains or titleContains matches
    // any text.
    for (int i = 0; i < m_expect.size(); ++i) {
        const Expectation &e = m_expect.at(i);
        if (shows(e.textContains) && r.title.contains(e.titleContains)) {
            const int a = e.answer;
            m_expect.removeAt(i);
            return a;
        }
    }
    // A fallback of 0 reads as none set, so the box then fails.
    if (m_fallback)
        return m_fallback;
    const QByteArray msg = "Unscripted message box: [" + r.title.toUtf8() + "] " + r.text.toUtf8();
    QTest::qFail(msg.constData(), __FILE__, __LINE__);
    return Answer::Cancel;
}

QString FakePrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    inputPrompts << prompt;
    inputTitles << title;
    inputDefaults << defaultText;
    // Inputs match on the prompt alone, first scripted first, and each is used once.
    for (int i = 0; i < m_inputs.size(); ++i) {
        if (prompt.contains(m_inputs.at(i).first)) {
            const QString a = m_inputs.at(i).second;
            m_inputs.removeAt(i);
            return a;
        }
    }
    const QByteArray msg = "Unscripted input box: [" + title.toUtf8() + "] " + prompt.toUtf8();
    QTest::qFail(msg.constData(), __FILE__, __LINE__);
    return QString();
}

QStringList FakePrompts::pending() const
{
    QStringList out;
    for (const Expectation &e : m_expect)
        out << e.textContains;
    for (const auto &i : m_inputs)
        out << i.first;
    return out;
}

// Results are taken from the front, so the n-th dialog of a kind gets the n-th queued result; an
// empty queue fails and returns fallback, which means cancelled.
template<typename T>
static T takeOrFail(QList<T> &queue, const char *what, T fallback)
{
    if (queue.isEmpty()) {
        QTest::qFail((QByteArray("Unscripted ") + what).constData(), __FILE__, __LINE__);
        return fallback;
    }
    return queue.takeFirst();
}

std::optional<QString> FakeFileDialogs::openFile(const FileDialogRequest &r)
{
    requests << r;
    titles << r.title;
    return takeOrFail(openResults, "open dialog", std::optional<QString>());
}

std::optional<QString> FakeFileDialogs::saveFile(const FileDialogRequest &r)
{
    requests << r;
    titles << r.title;
    return takeOrFail(saveResults, "save dialog", std::optional<QString>());
}

std::optional<QString> FakeFileDialogs::folder(const QString &title, const QString &)
{
    titles << title;
    return takeOrFail(folderResults, "folder dialog", std::optional<QString>());
}

std::optional<QColor> FakeFileDialogs::color(const QColor &, const QString &title)
{
    titles << title;
    return takeOrFail(colorResults, "colour dialog", std::optional<QColor>());
}

std::optional<QFont> FakeFileDialogs::font(const QFont &, const QString &title)
{
    titles << title;
    return takeOrFail(fontResults, "font dialog", std::optional<QFont>());
}

std::optional<PrintPages> FakeFileDialogs::print(QPrinter &printer, const QString &title, const QString &fileName)
{
    titles << title;
    printFiles << fileName;
    // printOpened records the printer before the dialog changes it; the pages are 0 and 0 unless a
    // page range is set.
    const bool range = printer.printRange() == QPrinter::PageRange;
    printOpened.append({range ? printer.fromPage() : 0, range ? printer.toPage() : 0, printer.copyCount(),
                        printer.collateCopies(), printer.pageOrder() == QPrinter::LastPageFirst,
                        printer.pageLayout(), printer.outputFileName()});
    // A cancelled dialog leaves the printer as it was.
    if (!takeOrFail(printResults, "print dialog", false))
        return std::nullopt;
    // With no choices queued, the printer is left alone and the range it already holds is
    // reported.
    if (printChoices.isEmpty()) {
        if (printer.printRange() == QPrinter::PageRange)
            return PrintPages{printer.fromPage(), printer.toPage()};
        return PrintPages{};
    }
    const PrintChoices choice = printChoices.takeFirst();
    if (!choice.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
    }
    if (choice.paper)
        printer.setPageLayout(*choice.paper);
    // toPage is raised to fromPage for the printer: from 5 to 3 sets the printer to 5–5, while the
    // caller gets {5, 3}.
    if (choice.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(choice.fromPage, qMax(choice.fromPage, choice.toPage));
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    printer.setCopyCount(choice.copies);
    printer.setCollateCopies(choice.collate);
    printer.setPageOrder(choice.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    // As typed, also a range written backwards.
    return choice.fromPage > 0 ? PrintPages{choice.fromPage, choice.toPage} : PrintPages{};
}

std::optional<int> FakeLauncher::runAndWait(const QString &program, const QStringList &arguments)
{
    calls.append({program, arguments, true});
    return runResult;
}

bool FakeLauncher::startDetached(const QString &program, const QStringList &arguments, const QString &)
{
    calls.append({program, arguments, false});
    return startResult;
}

void FakeLauncher::openWithDesktop(const QUrl &url, std::function<void(bool opened)> ended)
{
    opened << url;
    // openResult is read now, so changing it later affects only openers started later.
    m_runningOpeners.append({std::move(ended), openResult});
}

void FakeLauncher::endOpens()
{
    // An answer may hand another address over; that opener runs on.
    const QList<RunningOpener> ending = std::exchange(m_runningOpeners, {});
    for (const RunningOpener &opener : ending) {
        if (opener.ended)
            opener.ended(opener.opens);
    }
}

QString FakeLauncher::install(const QString &name)
{
    const QString path = QStringLiteral("/opt/fake-bin/") + name;
    installed.insert(name, path);
    return path;
}

ProgramsInstalled::ProgramsInstalled(FakeLauncher *launcher, const QStringList &names) : m_launcher(launcher)
{
    // The lookup is cleared first, so only the named programs are found.
    m_launcher->installed.clear();
    for (const QString &name : names)
        m_launcher->install(name);
}

bool FakeTrash::moveToTrash(const QString &path)
{
    return moveToTrashAs(path, path);
}

bool FakeTrash::moveToTrashAs(const QString &path, const QString &as)
{
    trashed << path;
    shownAs << as;
    const QFileInfo info(path);
    if (!keepIn.isEmpty()) {
        const QString name = QFileInfo(as).fileName();
        QString target = keepIn + QLatin1Char('/') + name;
        // A taken name gets a four-digit count: "a.htm", then "a.htm-0001", then "a.htm-0002".
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = keepIn + QLatin1Char('/') + name + QStringLiteral("-%1").arg(n, 4, 10, QLatin1Char('0'));
        // Every call adds one entry, empty when nothing is kept, so kept(n) lines up with
        // trashed[n].
        m_kept << target;
        return QDir().mkpath(keepIn) && QDir().rename(path, target);
    }
    m_kept << QString();
    // A link to a folder is removed as a link rather than emptying the folder it points to.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

int FakeModal::exec(QDialog *dialog)
{
    // A null dialog is rejected without being logged.
    if (!dialog)
        return QDialog::Rejected;
    shown << dialog->windowTitle();
    if (!driver) {
        const QByteArray msg = "Unscripted modal dialog: [" + dialog->windowTitle().toUtf8() + "]";
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // The guard turns null if the driver deletes the dialog, so the result is then read as
    // rejected instead of from a freed object.
    QPointer<QDialog> guard(dialog);
    driver(dialog);
    return guard ? guard->result() : int(QDialog::Rejected);
}
