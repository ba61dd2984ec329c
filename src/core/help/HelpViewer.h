#pragma once
#include <QFrame>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "core/help/HelpIndex.h"
#include "platform/DefaultInstance.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

// The help window: a topic on the right, the keyword index with its search
// box on the left. Not modal; one instance, made hidden on first use and
// forgotten when it closes.
class HelpViewer : public QWidget, public DefaultInstance<HelpViewer> {
    Q_OBJECT
    friend class DefaultInstance<HelpViewer>;

public:
    // Reads the help file's index; false when it cannot be read (the caller reports it).
    bool openHelpFile(const QString &indexPath, TextCodec::CheckedData *problem = nullptr);
    QString helpFile() const { return m_helpFile; }
    const HelpIndex &index() const { return m_index; }

    // Each shows and raises the window.
    void showContents();
    // An exact keyword (any letter case) shows its topic; otherwise the index
    // lists the keywords that come nearest, a note says nothing was found and
    // the contents are shown in place of the topic shown before.
    // True when the keyword had a topic.
    bool showKeyword(const QString &keyword);
    void showTopic(const QString &topicPath);

    QString currentTopic() const { return m_topic; }
    QString searchText() const;
    QStringList listedKeywords() const;

    QTextBrowser *browser = nullptr;
    QLineEdit *searchEdit = nullptr;
    QListWidget *keywordList = nullptr;
    QLabel *searchNote = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdContents = nullptr;
    QPushButton *cmdBack = nullptr;

    // Where the window's frame goes (frame: its size) so that it leaves
    // everything above `clearBelow` (the main window's menu bar) in sight:
    // against the screen's right edge, as high as that allows, no taller
    // than the screen has room for below that line.
    static QRect placeBelow(const QSize &frame, int clearBelow, const QRect &screen);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    HelpViewer();
    void placeClearOfMenuBar();
    ~HelpViewer() override;
    void fillKeywordList(const QString &text);
    void showChosenKeyword();
    void bringUp();
    QString m_helpFile;
    HelpIndex m_index;
    QString m_topic;
    bool m_placed = false;
};

// A help topic in a small window of its own that closes at the next click
// outside it or on Escape (the pop-up topics of the button help).
class HelpPopup : public QFrame {
    Q_OBJECT
public:
    static HelpPopup *existing();
    // Shows the topic near the given screen position. helpFile is the index
    // the topic comes from: a link in the pop-up opens the help window on it.
    static HelpPopup *showTopic(const QString &topicPath, const QPoint &where, const QString &helpFile = QString());

    QString topic() const { return m_topic; }
    QTextBrowser *browser = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    HelpPopup();
    ~HelpPopup() override;
    QString m_topic;
    QString m_helpFile;
};
