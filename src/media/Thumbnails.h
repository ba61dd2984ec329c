#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/DefaultWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class ThumbnailLoader;
struct Thumbnail;

// "Fotoalbum": the GIF and JPEG pictures of one folder as thumbnails, twelve
// a page. A click selects a picture and fills the information panel; a right
// click shows it at its own size (GranskaBild). Thumbnails are made off the
// GUI thread and appear as they are ready; paging never waits for them.
class Thumbnails : public DefaultDialog<Thumbnails, NoLoadStep> {
    Q_OBJECT
    friend class DefaultInstance<Thumbnails, NoLoadStep>;

public:
    static constexpr int SlotCount = 12;
    // The frame each thumbnail fits into, in pixels.
    static constexpr int FrameSide = 105;

    // Opens the album on a folder without blocking; an album already open
    // comes to the front and keeps its folder and page. An empty folder
    // means the current folder.
    static void showAlbum(const QString &folder);

    void LoadNewPictures();
    void ChkBildInfo(int index);
    void ResetBildInfo();
    void ResetColors();

    // Handlers.
    void slotPressed(int index, Qt::MouseButton button);
    void Command1_Click();   // "Gif"
    void Command2_Click();   // "Jpg"
    void Command3_Click();   // "Gif och Jpg"
    void Command4_Click();   // back a page
    void Command5_Click();   // forward a page
    void Command6_Click();   // "Stäng"
    void Command7_Click();   // "Byt katalog"
    void Command8_Click();   // "Infoga"
    void Command9_Click();   // "Redigera bild"
    void Command10_Click();  // favourite folder
    void Command21_Click();  // help

    std::array<QFrame *, SlotCount> Picture1{};
    std::array<QLabel *, SlotCount> picture2{};
    std::array<QLabel *, SlotCount> Bildnamn{};
    QLabel *Label3 = nullptr;
    QLabel *Picname = nullptr;
    QLabel *SizeKb = nullptr;
    QLabel *SizePixels = nullptr;
    QLabel *LastEdited = nullptr;
    QLabel *Zoom = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command7 = nullptr;
    QToolButton *Command10 = nullptr;
    QToolButton *Command21 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command6 = nullptr;

    // State, for the tests and the benchmark.
    int pageStart() const { return m_pageStart; }
    QString albumFolder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    QStringList files() const { return m_files; }
    QString selectedName() const { return m_selectedName; }
    // "Ja" (own size) or "Nej" (reduced) of a slot; empty for an empty slot.
    QString slotTag(int index) const { return m_tags.at(size_t(index)); }
    // Slots still waiting for their thumbnail on the page shown.
    int pendingCount() const { return m_pending; }
    void setAlbumFolder(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Thumbnails();
    void readFiles();
    void showThumbnail(const Thumbnail &t);
    void setTips(int index);
    void filter(const QString &pattern);
    int slotOf(QObject *object) const;

    ThumbnailLoader *m_loader = nullptr;
    int m_pageStart = 0;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.gif;*.jpg");
    QStringList m_files;
    QString m_selectedFolder;
    QString m_selectedName;
    std::array<QString, SlotCount> m_tags{};
    std::array<QString, SlotCount> m_slotPaths{};
    int m_pending = 0;
};
