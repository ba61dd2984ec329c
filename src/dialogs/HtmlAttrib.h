#pragma once
#include <QDialog>
#include <QStringList>

#include "platform/DefaultWindow.h"

class QListWidget;
class QPushButton;

// "Addera attribut till kod": offers the attributes of the tag library that
// the tag selected in the active document does not hold yet, and writes the
// chosen one into the tag before its ">". One default instance; loading it
// fills the list.
class HtmlAttrib : public DefaultWindow<HtmlAttrib> {
    Q_OBJECT
    friend class DefaultInstance<HtmlAttrib>;

public:
    QListWidget *Hotmeny = nullptr;
    QPushButton *Command1 = nullptr;   // "&OK"
    QPushButton *Command2 = nullptr;   // "&Avbryt"
    QPushButton *Command21 = nullptr;  // help on the chosen attribute

    static int ParseString(QStringList &result, const QString &text, const QString &separator);
    // Fills Hotmeny from one tag line's attribute list.
    void RunParser(const QString &attributeList);

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command21_Click();
    void Hotmeny_DblClick();

private:
    HtmlAttrib();
    // The entry the user chose, or the empty text.
    QString chosenEntry() const;
    void updateButtons();
};

// The editor's attribute pop-up: a fresh load for the tag text selected in the
// active editor, shown modally, or a notice when that tag has no attribute
// left to add.
void ShowAttribPopup();
// Closes the pop-up when it is open.
void CloseAttribPopup();

// Answers the editor's right click and its click elsewhere
// (documents/DocumentHooks.h).
void registerHtmlAttrib();
