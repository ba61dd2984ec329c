#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

#include "media/MediaOverview.h"
#include "platform/DefaultInstance.h"

class Form1;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

// What the two overviews share: a tree with the document at its root and the
// files its tags name below it, an information area for the node clicked,
// "Gå till", which selects the tag that names the file in the document and
// closes the window, and "Stäng". Each opening lists the document it was
// opened for, counted from 0; the working folder is never touched.
class ViewMedia : public QDialog {
    Q_OBJECT

public:
    QTreeWidget *lst = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Bildtyp = nullptr;
    QLabel *SizeKb = nullptr;
    QLabel *LastChange = nullptr;
    QPushButton *GoTill = nullptr;
    QPushButton *Exit = nullptr;

    int ListedCount = 0;
    QString SelectedName;

    // Fills the tree from the document's text under the root label.
    void CollectLinks(const QString &text, const QString &rootLabel);
    void lst_NodeClick(QTreeWidgetItem *node);
    void GoTill_Click();
    void Exit_Click();

    // The document listed: the active one.
    Form1 *document() const;
    // The document's folder with its trailing "/"; empty for a document never saved.
    QString folder() const { return m_folder; }
    void reject() override { Exit_Click(); }

protected:
    ViewMedia(MediaOverview::Kind kind, const QString &designCaption);
    // Lists the document: the tree, the caption and the totals.
    void loadFor(Form1 *doc);
    virtual void clearInfo();
    virtual void showInfo(const QString &name) = 0;
    virtual void collected(const QList<MediaOverview::Node> &nodes) { Q_UNUSED(nodes) }
    virtual void unloadSelf() = 0;
    void closeEvent(QCloseEvent *event) override;

    MediaOverview::Kind m_kind;
    QString m_designCaption;
    QString m_folder;
};

// "Inkluderade bilder": the pictures of the document's IMG tags, their
// sizes, the transfer time of them all, a preview and the picture editor.
class ViewPics : public ViewMedia, public DefaultInstance<ViewPics> {
    Q_OBJECT
    friend class DefaultInstance<ViewPics>;

public:
    // Lists the document and shows the window without blocking.
    static void showFor(Form1 *doc);
    static void unload() { DefaultInstance<ViewPics>::unload(); }

    void PreviewPic(const QString &path);
    void EditPic_Click();

    QScrollArea *PictureArea = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *SizePix = nullptr;
    QLabel *TotSize = nullptr;
    QLabel *Mod14 = nullptr;
    QLabel *Mod28 = nullptr;
    QPushButton *EditPic = nullptr;

    qint64 TotalBytes = 0;

protected:
    void clearInfo() override;
    void showInfo(const QString &name) override;
    void collected(const QList<MediaOverview::Node> &nodes) override;
    void unloadSelf() override
    {
        if (isDefaultInstance(this))
            unload();
    }

private:
    ViewPics();
    QString m_shownPath;
};

// "Inkluderade ljud": the background sounds of the document's BGSOUND tags,
// each use listed, with type, size and date, played on a click when wanted.
class ViewSounds : public ViewMedia, public DefaultInstance<ViewSounds> {
    Q_OBJECT
    friend class DefaultInstance<ViewSounds>;

public:
    static void showFor(Form1 *doc);
    static void unload() { DefaultInstance<ViewSounds>::unload(); }

    void PreviewPic(const QString &name);

    QCheckBox *Check1 = nullptr;

protected:
    void showInfo(const QString &name) override;
    void unloadSelf() override
    {
        if (isDefaultInstance(this))
            unload();
    }

private:
    ViewSounds();
};
