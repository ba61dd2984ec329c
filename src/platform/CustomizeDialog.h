#pragma once
#include <QDialog>
#include <QListWidget>
#include <QStringList>

class CommandBand;
class CommandBar;
class CommandTool;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// A list of a band's tools that takes tools dragged from the library and lets
// its own rows be dragged to another place.
class ToolListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ToolListWidget(QWidget *parent = nullptr);
Q_SIGNALS:
    // A library entry ("category\nindex") was dropped before row (-1: at the end).
    void libraryDropped(const QString &entry, int row);
    void rowMoved(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The command bar's own customise dialog. Its twenty texts come from the
// bar's customise texts, in this order: window title, the two page titles,
// the band-list label, the four band buttons, the library label, the drag
// hint, the description label, the close button, then the new-menu box
// (title, prompt, OK, Cancel), the rename title, the delete question and its
// title, and the message for a name already taken.
//
// Everything the buttons do is also a method, which is what tests drive.
class CustomizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomizeDialog(CommandBar *bar, QWidget *parent = nullptr);

    static QStringList defaultTexts();
    QStringList texts() const { return m_texts; }

    // Page one: the bands.
    QTabWidget *pages = nullptr;
    QLabel *bandsLabel = nullptr;
    QListWidget *bandList = nullptr;
    QPushButton *newButton = nullptr, *renameButton = nullptr, *deleteButton = nullptr, *resetButton = nullptr;
    QCheckBox *bandShown = nullptr;
    ToolListWidget *bandTools = nullptr;
    QPushButton *upButton = nullptr, *downButton = nullptr, *removeButton = nullptr;
    // Page two: the library of designed tools.
    QLabel *libraryLabel = nullptr;
    QListWidget *categoryList = nullptr;
    QListWidget *libraryTools = nullptr;
    QLabel *dragHint = nullptr;
    QComboBox *targetBand = nullptr;
    ToolListWidget *targetTools = nullptr;
    QPushButton *addButton = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLabel *descriptionText = nullptr;
    QPushButton *closeButton = nullptr;

    QString selectedBand() const;
    void selectBand(const QString &name);
    QStringList libraryCategories() const;

    bool newMenu();
    bool renameMenu(const QString &band);
    bool deleteMenu(const QString &band);
    bool resetMenu(const QString &band);
    bool moveTool(const QString &band, int from, int to);
    bool removeTool(const QString &band, int index);
    // Puts a copy of the library's tool (category, index in it) into the band.
    bool addTool(const QString &band, const QString &category, int index, int position = -1);
    // True for a band that "Till meny:" offers: one whose added tools last.
    bool takesTools(const CommandBand *band) const;
    // A band the program makes anew at every start: it cannot be renamed.
    bool rebuiltAtStart(const QString &band) const;
    void setBandShown(const QString &band, bool shown);

private:
    static void fitWidthToRows(QListWidget *list);
    void addLibraryRows(const CommandBand *band);
    void fillBands();
    void fillBandTools();
    void fillLibrary();
    void fillTargetTools();
    void updateButtons();
    bool nameTaken(const QString &name, const CommandBand *except) const;
    CommandBand *menuBarBand() const;
    QString bandLabel(const CommandBand *band) const;
    void refreshAll(const QString &keepBand);

    CommandBar *m_bar;
    CommandBar *m_library;   // the designed layout, as the source of tools and of resets
    QStringList m_texts;
};
