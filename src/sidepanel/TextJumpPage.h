#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;

// Places of one kind in a document's text: headings, picture tags, link
// tags or font tags. Pure text work, so it runs without any window.
namespace TextJump {

enum class Kind { Headings, Fonts, Pictures, Links };

// Where an entry was read: a heading's text between its start tag's ">"
// and its end tag's "<", or the whole tag.
struct Span {
    int start = 0;
    int length = 0;
    bool operator==(const Span &) const = default;
};
struct Place {
    QString entry;
    // Nothing for a tag the text ends inside of: it is not there as listed.
    std::optional<Span> span;
};

// The places of the list in document order: a heading's text up to its end
// tag, or a tag written back as "<" inner text ">".
QList<Place> places(const QString &text, Kind kind);
// Their entries.
QStringList scan(const QString &text, Kind kind);

// What a click on an entry selects: the place it was read from, that is the
// place of the text's occurrence-th entry (from 0) equal to it, so that a
// title or an earlier heading with the same words is never taken for it.
// Nothing when it is gone.
std::optional<Span> locate(const QString &text, const QString &entry, int occurrence, Kind kind);

// "Antal rader: " and the count.
QString countCaption(int count);

} // namespace TextJump

// The text-jump page of the side panel: lists the places of the chosen kind
// in the active document; a click selects the place in the editor. The
// panel shows it and calls CheckWhatToLoad when the page is opened and when
// another document window is activated while the page is visible.
class TextJumpPage : public QWidget {
    Q_OBJECT
public:
    explicit TextJumpPage(QWidget *parent = nullptr);

    QGroupBox *Frame2 = nullptr;
    QRadioButton *Option1 = nullptr;    // "Rubriker"
    QRadioButton *Option3 = nullptr;    // "Bilder"
    QRadioButton *Option4 = nullptr;    // "Länkar"
    QRadioButton *Option2 = nullptr;    // "Typsnitt"
    QPushButton *Command26 = nullptr;   // "Uppdatera"
    QPushButton *Command27 = nullptr;   // "Radera"
    QToolButton *Command22 = nullptr;   // help
    QLabel *Label8 = nullptr;           // "Antal rader: n"
    QListWidget *List2 = nullptr;

    // Refills the list with the scanner of the chosen kind.
    void CheckWhatToLoad();

    void List2_Click(QListWidgetItem *item);
    void Command26_Click();
    void Command27_Click();
    void Command22_Click();

private:
    void load(TextJump::Kind kind);
    TextJump::Kind chosenKind() const;
};
