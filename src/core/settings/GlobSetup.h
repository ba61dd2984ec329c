#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

#include "platform/DefaultWindow.h"

class CommandBar;
class FolderBrowser;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// A colour sample whose back colour is a colour number (red in the low byte).
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);
    int backColor() const { return m_color; }
    void setBackColor(int colorNumber);
Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_color = 0;
};

// A check box whose long caption wraps onto further lines instead of
// widening the window. The caption stays the box's text().
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrapCheckBox(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    int indicatorWidth() const;
};

// What a settings button of the desktop starts in place of a Windows
// Control Panel applet: the desktop's own settings program, at the matching
// panel where it has one.
struct DesktopLaunch {
    QString program;        // full path of the program found
    QStringList arguments;
};
namespace DesktopSettings {
enum Panel { Accessibility = 0, Display = 1, Colors = 2, Mouse = 3, All = 4 };
// The desktop named in XDG_CURRENT_DESKTOP is tried first, then the others.
std::optional<DesktopLaunch> find(Panel panel);
}

// The settings dialog "Inställningar i Orbelune": the page tree on the left,
// sixteen pages (Box(0) … Box(15)) of which one is in front, and OK. One
// default instance, loaded hidden on first use; LoadSetup spreads the
// preferences over its controls, and each page's "Verkställ" writes that
// page's keys of section "Default" at once.
class GlobSetup : public DefaultDialog<GlobSetup> {
    Q_OBJECT
    friend class DefaultInstance<GlobSetup>;

public:
    // Runs when the dialog is loaded.
    void Form_Load();
    // Empties the page tree and adds its 23 nodes.
    void LoadTree();
    // Loads the preferences again (OK, and the load while SetupReady is true).
    void ReloadSetup();
    // The browser paths as stored (the browser detection may have written them).
    void showBrowserPaths();
    // The tip option as stored.
    void showTipChoice();
    // Points the menu-picture list at "sys/meny" of the installation, or
    // disables it when that folder is missing.
    void SetupMenuBox();
    // The open-file dialog; the chosen path goes into target. Cancel leaves it.
    void GetFile(const QString &title, const QString &fileName, const QString &filter, QLineEdit *target,
                 const QString &initialFolder);

    // Shows the dialog without blocking, in front and with the keys.
    void showInFront();
    // Brings page Box(index) to the front (the tree's selection stays).
    void showBox(int index);
    int frontBox() const;
    // The page node captions and the page each one brings forward.
    struct PageNode {
        QString caption;
        int box;
    };
    static const QList<PageNode> &pageNodes();
    // The way to page Box(box) through the menus and the page tree, as a
    // message names it: "Verktyg > Inställningar > ÖVRIGT > Egen epost-adress".
    static QString wayToPage(int box);

    static std::optional<int> positiveWholeNumber(const QString &text);

    // Frame.
    void TreeView1_NodeClick(QTreeWidgetItem *node);
    void Check1_Click();
    void Command2_Click();          // "&OK"
    void SyntaxHelp_Click();
    void HlpLinks_Click();
    void HlpSyntax_Click();
    void OpenLogo_Click();
    void File1_Click();
    void Dir1_Change();

    // Apply buttons "Verkställ".
    void Command12_Click();   // browsers
    void Command11_Click();   // e-mail address
    void Command14_Click();   // tip of the day
    void Command15_Click();   // check code on save
    void Command16_Click();   // copy inserted files
    void Command18_Click();   // logo and footer
    void Command26_Click();   // other settings
    void Command20_Click();   // picture editor
    void Command22_Click();   // automatic line breaks
    void Command23_Click();   // Swedish letters
    void Command9_Click();    // working folder
    void Command10_Click();   // META defaults
    void Command21_Click();   // colours

    // Other buttons of the pages.
    void Command4_Click();    // browse Netscape
    void Command33_Click();   // browse Internet Explorer
    void Command5_Click();    // browse picture editor
    void Command40_Click();   // character table
    void Command41_Click();   // numeric character table
    void Command25_Click();   // "Fler tips"
    void Command27_Click();   // "Radera bokmärke"
    void Command49_Click();   // to the logo page
    void Command50_Click();   // to the META page
    void Command39_Click();
    void Command28_Click();
    void Command19_Click();
    void Command6_Click();
    void Command42_Click();
    void Command43_Click();
    void Command44_Click();
    void Command45_Click();
    void Command46_Click();

    // Favourite folders.
    void UpDown2_Change();
    void FavButt_Click();

    // Colour page.
    void CodeColor_Click();
    void CommentColor_Click();
    void Command29_Click();
    void Command30_Click();
    void Command32_Click();
    void Command17_Click();
    void Command1_Click();    // preset "Standard"
    void Command8_Click();    // preset "Orbelune"

    // Look page.
    void Command34_Click();
    void Command24_Click();
    void Command13_Click();
    void Command7_Click();
    void Command3_Click();
    void Command35_Click();
    void Command36_Click();
    void Command37_Click();
    void Command47_Click();
    void Command48_Click();
    void Command31_Click();
    void Command38_Click();

    // Frame controls.
    QTreeWidget *TreeView1 = nullptr;
    QList<QIcon> ImageList1;           // the group nodes' pictures 1 to 7
    QList<QGroupBox *> Box;            // the sixteen pages
    QCheckBox *Check1 = nullptr;       // "Visa alla undermenyer"
    QPushButton *Command2 = nullptr;   // "&OK": applies every changed page, then reloads
    QPushButton *CancelButton = nullptr;   // "Avbryt": closes, applying nothing

    // Controls that the preference load fills.
    QRadioButton *ChkCodeYes = nullptr, *ChkCodeNo = nullptr;
    QRadioButton *AutoCopyYes = nullptr, *AutoCopyNo = nullptr;
    QRadioButton *AddLogoYes = nullptr, *AddLogoNo = nullptr;
    QRadioButton *Sidfot = nullptr, *Sidhuvud = nullptr;
    QLineEdit *PhotoEdit = nullptr;
    QCheckBox *UseColorTaggs = nullptr;
    ColorSwatch *ColorTagg = nullptr, *ColorRem = nullptr, *ColorImg = nullptr, *ColorLink = nullptr;
    QRadioButton *BrYes = nullptr, *BrNo = nullptr;
    QCheckBox *Autokod = nullptr;
    QRadioButton *KonvSweCharYes = nullptr, *KonvSweCharNo = nullptr;
    QLineEdit *StandKat = nullptr;
    QLineEdit *EpostAdress = nullptr;
    QCheckBox *ChkBrokelinks = nullptr;
    QCheckBox *SyntaxHelp = nullptr;
    QCheckBox *AssHelp = nullptr;
    QCheckBox *ChkCreateNew = nullptr;
    QCheckBox *ShowRemind = nullptr;
    QLineEdit *DefOpenValuesAuthor = nullptr, *DefOpenValuesDescription = nullptr, *DefOpenValuesKeywords = nullptr;
    QLineEdit *PathNS = nullptr;
    QRadioButton *TipsYes = nullptr, *TipsNo = nullptr;

    // Box(0): browsers.
    QLineEdit *PathIE = nullptr;
    QPushButton *Command4 = nullptr, *Command33 = nullptr, *Command12 = nullptr;
    // Box(1): e-mail address.
    QPushButton *Command11 = nullptr;
    // Box(2): tip of the day.
    QPushButton *Command14 = nullptr;
    // Box(3): check code.
    QPushButton *Command15 = nullptr;
    // Box(4): copy files.
    QPushButton *Command16 = nullptr;
    // Box(5): the desktop's settings.
    QPushButton *Command42 = nullptr, *Command43 = nullptr, *Command44 = nullptr, *Command45 = nullptr,
                *Command46 = nullptr;
    // Box(6): logo.
    QLineEdit *SidfotLogo = nullptr, *SidfotText = nullptr, *SidFotUrl = nullptr, *MailText = nullptr;
    QPushButton *OpenLogo = nullptr, *Command50 = nullptr, *Command18 = nullptr;
    // Box(7): other settings.
    QPushButton *Command39 = nullptr, *Command6 = nullptr, *Command28 = nullptr, *Command19 = nullptr,
                *HlpSyntax = nullptr, *HlpLinks = nullptr, *Command26 = nullptr;
    // Box(8): picture editor.
    QPushButton *Command5 = nullptr, *Command20 = nullptr;
    // Box(9): line breaks.
    QPushButton *Command25 = nullptr, *Command22 = nullptr;
    // Box(10): Swedish letters.
    QPushButton *Command40 = nullptr, *Command41 = nullptr, *Command23 = nullptr;
    // Box(11): working folder; Dir1 holds the location list and the folder tree.
    FolderBrowser *Dir1 = nullptr;
    QPushButton *Command9 = nullptr;
    // Box(12): the command bar's look.
    QGroupBox *Frame1 = nullptr, *PosBox = nullptr, *Frame3 = nullptr, *Frame2 = nullptr;
    QPushButton *Command34 = nullptr, *Command24 = nullptr, *Command13 = nullptr, *Command7 = nullptr;
    QPushButton *Command37 = nullptr, *Command36 = nullptr, *Command35 = nullptr, *Command3 = nullptr;
    QPushButton *Command48 = nullptr, *Command47 = nullptr;
    FolderBrowser *File1 = nullptr;    // the menu pictures ("*.bmp")
    QLabel *Picture4 = nullptr;
    QPushButton *Command38 = nullptr, *Command31 = nullptr;
    // Box(13): favourite folders; Dir2 holds the location list and the folder tree,
    // FavNum the slot number with its up-down arrows.
    FolderBrowser *Dir2 = nullptr;
    QSpinBox *FavNum = nullptr;
    QLabel *Statbar = nullptr;
    QPushButton *FavButt = nullptr, *Command27 = nullptr;
    // Box(14): colours.
    ColorSwatch *ColorText = nullptr, *EditBackCol = nullptr;
    QPushButton *CodeColor = nullptr, *CommentColor = nullptr, *Command29 = nullptr, *Command30 = nullptr,
                *Command32 = nullptr, *Command17 = nullptr;
    QComboBox *MaxKb = nullptr;
    QPushButton *Command1 = nullptr, *Command8 = nullptr, *Command21 = nullptr;
    // Box(15): META defaults.
    QPushButton *Command49 = nullptr, *Command10 = nullptr;

private:
    GlobSetup();
    ~GlobSetup() override;
    void createControls();
    void createPages();
    // One page each, into its box and the box's layout.
    void createBrowserPage(QWidget *b, QVBoxLayout *lay);
    void createMailPage(QWidget *b, QVBoxLayout *lay);
    void createTipsPage(QWidget *b, QVBoxLayout *lay);
    void createCodeCheckPage(QWidget *b, QVBoxLayout *lay);
    void createAutoCopyPage(QWidget *b, QVBoxLayout *lay);
    void createDesktopPage(QWidget *b, QVBoxLayout *lay);
    void createLogoPage(QWidget *b, QVBoxLayout *lay);
    void createOtherPage(QWidget *b, QVBoxLayout *lay);
    void createPictureEditorPage(QWidget *b, QVBoxLayout *lay);
    void createLineBreakPage(QWidget *b, QVBoxLayout *lay);
    void createLettersPage(QWidget *b, QVBoxLayout *lay);
    void createWorkFolderPage(QWidget *b, QVBoxLayout *lay);
    void createBarLookPage(QWidget *b, QVBoxLayout *lay);
    void createFavouritesPage(QWidget *b, QVBoxLayout *lay);
    void createColoursPage(QWidget *b, QVBoxLayout *lay);
    void createMetaPage(QWidget *b, QVBoxLayout *lay);
    void connectHandlers();
    void setupDesktopButtons();
    void startDesktopSettings(int panel);
    void openCharacterTable(const QString &fileName);
    void pickSwatchColor(ColorSwatch *swatch);
    void setTabToolsLook(int displayStyle, int captionPosition);
    void setTabPosition(int position);
    void copyLogoIntoSys(const QString &logoPath);
    CommandBar *bar() const;
    // The pages with an apply button, in the order OK applies them.
    static constexpr int ApplyPages[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 14, 15};
    // Marks the page holding the control as changed by the user.
    void markChanged(QWidget *control);
    void trackChanges();
    // The page's apply; false when the page refused its values (and said why).
    bool applyBox(int box);
    bool applyMailPage();
    bool applyMetaPage();
    bool applyWorkingFolderPage();
    bool applyColourPage();
    // Applies every page changed since it was filled or applied; false when one refused.
    bool applyChangedPages();

    QStackedWidget *m_pages = nullptr;
    QSet<int> m_changed;              // pages changed and not yet applied
    bool m_showingStandKat = false;   // the folder list follows the box, not the user
};

// Installs what the pickers and the tip of the day ask of the settings window.
void registerSettingsHooks();
