#pragma once
#include <QDialog>
#include <QString>

#include "platform/DefaultWindow.h"

class QFrame;
class QLabel;
class QMovie;
class QPlainTextEdit;
class QPushButton;

// Busy and message windows.
void ShowStatus(const QString &message);     // plain status window, not blocking
void HideStatus();
void ShowWaitAnim(const QString &message);   // animated wait window, on top
void HideWaitAnim();                         // unloads the animated wait window
void PrepareGlobalMessage(const QString &caption);
void AddGlobalMessage(const QString &line);
// Shows the message window modally (the callers' last step).
void ShowGlobalMessages();

// The plain status window: no caption, centred, a fixed icon and one line of text.
class StatBox : public QDialog, public DefaultInstance<StatBox> {
    Q_OBJECT
    friend class DefaultInstance<StatBox>;

public:
    QFrame *Frame1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *StatText = nullptr;

private:
    StatBox();
    void Form_Load();
};

// The animated wait window, kept above the other windows.
class StatboxAnim : public QDialog, public DefaultInstance<StatboxAnim> {
    Q_OBJECT
    friend class DefaultInstance<StatboxAnim>;

public:
    // The animation shown in it (sys/findfile.gif of the installation).
    static QString animationFile();

    QFrame *Frame1 = nullptr;
    QLabel *Animation1 = nullptr;
    QLabel *StatText = nullptr;
    // False when the animation could not be opened.
    bool openClip(const QString &path);
    bool isAnimating() const;

private:
    StatboxAnim();
    QMovie *m_movie = nullptr;
};

// The message window that lists findings line by line; the callers show it modally.
class GlobalMessages : public DefaultWindow<GlobalMessages> {
    Q_OBJECT
    friend class DefaultInstance<GlobalMessages>;

public:
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    void Command1_Click();

private:
    GlobalMessages();
};
