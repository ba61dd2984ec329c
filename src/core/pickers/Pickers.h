#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "core/base/Hooks.h"
#include "platform/DefaultWindow.h"

class FolderBrowser;
class QComboBox;
class QLabel;
class QLineEdit;
class PathLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The 216 web-safe colours (every red, green and blue of 00, 33, 66, 99, CC
// and FF) in six blocks of six by six. Reports the colour as "RRGGBB".
class HtmlColorPalette : public QWidget {
    Q_OBJECT
public:
    explicit HtmlColorPalette(QWidget *parent = nullptr);
    static QStringList colors();       // the 216 colour texts, in drawing order
    QString value() const { return m_value; }   // the colour last clicked, empty before
    // What a click on the colour does.
    void clickColor(const QString &rrggbb);
    QSize sizeHint() const override;

Q_SIGNALS:
    void colorClicked(const QString &rrggbb);
    void colorDoubleClicked(const QString &rrggbb);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    int indexAt(const QPoint &pos) const;
    QRect cellRect(int index) const;
    QString m_value;
};

// "Färglåda (216 färger)": the colour picker. The result goes into
// state().ChosenColor, which is NoColorChosen until a colour is picked.
class Colorpalett : public DefaultDialog<Colorpalett> {
    Q_OBJECT
    friend class DefaultInstance<Colorpalett>;

public:
    // Loads the picker and shows it modally; read state().ChosenColor afterwards.
    static void showModal();

    void Form_Load();
    void HtmlColor1_Click(const QString &rrggbb);
    void HtmlColor1_DblClick(const QString &rrggbb);
    void Command1_Click();   // "&Fler färger"
    void Command2_Click();   // "&OK"

    HtmlColorPalette *HtmlColor1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    Colorpalett();
};

// "Hoppa till favoritkatalog": lists the saved favourite folders to pick one.
class FavoritDirs : public DefaultDialog<FavoritDirs> {
    Q_OBJECT
    friend class DefaultInstance<FavoritDirs>;

public:
    // Shows the picker modally: the folder chosen with OK, empty when none was.
    static QString choose();

    void Form_Load();
    void TreeView1_NodeClick(QTreeWidgetItem *node);
    void TreeView1_DblClick();
    void Command1_Click();   // "&OK"
    void Command2_Click();   // "&Avbryt"

    QTreeWidget *TreeView1 = nullptr;
    PathLabel *Label2 = nullptr;   // the folder chosen, or a notice
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QString selectedFolder() const { return m_selected; }

Q_SIGNALS:
    // OK with a favourite selected, just before the window unloads.
    void folderChosen(const QString &folder);

private:
    FavoritDirs();
    QString m_selected;
};

// "Vald enhet ej tillgänglig...": a location or folder the user picked cannot be read.
void tellFolderUnavailable();
// A folder the user opened in a folder list cannot be read: not allowed to,
// or gone since the list was read.
void tellFolderUnreadable(const QString &path);

// The favourite-folder button of a window with folder lists: the picker, then
// its folder in browser, told with tellFolderUnavailable when it cannot be
// opened. owner may be unloaded while the picker is up; the browser is then
// left alone.
void jumpToFavoriteFolder(QWidget *owner, FolderBrowser *browser);

// "Välj ny katalog": a folder and a file in it. The caller empties
// state().ChosenPath, may set the caption, Label1 and the pattern of Dir1, and
// reads ChosenPath afterwards: a file path (or a folder with its "/" when no
// file was selected), or empty.
class WorkdirBox : public DefaultDialog<WorkdirBox> {
    Q_OBJECT
    friend class DefaultInstance<WorkdirBox>;

public:
    static void showModal();

    void Form_Load();
    void Command2_Click();     // "Hoppa till favoritkatalog"
    void Command3D3_Click();   // "OK"
    void Command3D1_Click();   // "Avbryt"

    // Location, folder and file lists in one; its pattern is "*.htm" at load.
    FolderBrowser *Dir1 = nullptr;
    QLabel *Label1 = nullptr;  // caption of the file list
    QPushButton *Command3D3 = nullptr;
    QPushButton *Command3D1 = nullptr;
    QPushButton *Command2 = nullptr;

    // The folder and the file name joined with one "/".
    static QString joinPath(const QString &folder, const QString &fileName);

private:
    WorkdirBox();
};

// "Välj värde": a list of values to pick one from. The caller fills Combo1,
// sets the caption, selects the first item and empties state().ChosenPath;
// ChosenPath holds the value afterwards, empty when none was chosen.
class GlobalInputbox : public DefaultDialog<GlobalInputbox> {
    Q_OBJECT
    friend class DefaultInstance<GlobalInputbox>;

public:
    static void showModal();

    void Command1_Click();   // "&OK"
    void Command2_Click();   // "&Avbryt"

    QComboBox *Combo1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    GlobalInputbox();
};

// The favourite folders of the settings: "FavoriteDir0" … "FavoriteDir49" in
// section "Default", each "label,folder" (the label cannot hold a comma).
namespace Favorites {
constexpr int SlotCount = 50;
QString key(int slotIndex);          // slotIndex 0..49
QString value(int slotIndex);        // empty when the slot is free
struct Entry {
    QString label;
    QString folder;
    bool hasComma = false;
};
Entry parse(const QString &value);
}

// What the pickers ask of the settings room: the settings window brought up
// at the page where favourite folders are made. The settings room installs
// it when it is registered; not installed, it does nothing.
struct PickerHooks {
    Hook<void()> showFavoriteFolderSettings{"PickerHooks::showFavoriteFolderSettings"};
};
PickerHooks &pickerHooks();
