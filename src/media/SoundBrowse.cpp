/*
 * Builds and wires the widgets the two sound dialogs share. makeBrowser opens the lists on the
 * working folder and connects the unreadable-folder message, and browserRow and closingRow lay the
 * widgets out. sizeCaption and listen both read the browser's current folder and selected file, so
 * they act on whatever the user last clicked.
 */
#include "media/SoundBrowse.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "media/MediaPlayback.h"
#include "core/base/PictureSize.h"
#include "media/SoundTags.h"
#include "platform/Controls.h"
#include "platform/Prompts.h"

namespace SoundBrowse {

QHBoxLayout *browserRow(FolderBrowser *browser, QToolButton *favourite, QToolButton *listen)
{
    auto *side = new QVBoxLayout;
    side->addWidget(favourite);
    side->addWidget(listen);
    side->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(browser, 1);
    row->addLayout(side);
    return row;
}

QHBoxLayout *closingRow(QPushButton *insert, QPushButton *close)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(insert);
    row->addWidget(close);
    return row;
}

FolderBrowser *makeBrowser(QWidget *parent)
{
    // Shows locations, folders and files together, under the three Swedish list labels.
    auto *b = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders | FolderBrowser::Files, parent);
    b->setLabels(QStringLiteral("Enhet:"), QStringLiteral("Kataloger:"), QStringLiteral("Filer:"));
    // Connected before the first setFolder call, so if that call signals an unreadable folder, the
    // user is told.
    reportUnavailable(b);
    const QString work = state().WorkDir;
    // An empty working folder, or one setFolder refuses, falls back to the process's current
    // folder.
    if (work.isEmpty() || !b->setFolder(work))
        b->setFolder(QDir::currentPath());
    return b;
}

QToolButton *makeFavouriteButton(QWidget *parent)
{
    return makeIconButton(QStyle::SP_DirLinkIcon, QStringLiteral("Hoppa till favoritkatalog"), parent);
}

QToolButton *makeListenButton(QWidget *parent)
{
    QToolButton *b = makeIconButton(QStyle::SP_MediaVolume, QStringLiteral("Lyssna på markerad fil"), parent);
    // Doubled to 32 pixels, bigger than the favourite button's icon.
    b->setIconSize(QSize(32, 32));
    return b;
}

QString sizeCaption(const FolderBrowser *browser)
{
    const QString name = browser->selectedFile();
    if (name.isEmpty())
        return QString();
    // A file deleted since it was listed has QFileInfo size 0, which gives "0 Kb".
    return kbText(QFileInfo(joinPath(browser->folder(), name)).size());
}

void listen(const FolderBrowser *browser)
{
    const QString name = browser->selectedFile();
    // With nothing selected, the user gets a warning and no playback starts.
    if (name.isEmpty()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Välj en ljudfil från listan att lyssna på..."),
               MsgIcon::Exclamation);
        return;
    }
    // The film flag comes from the name alone: only an ".avi" suffix makes the player treat it as
    // a film.
    ListenTo(joinPath(browser->folder(), name), SoundTags::isFilm(name));
}

void reportUnavailable(FolderBrowser *browser)
{
    // The browser is the context object, so both connections end when the browser is destroyed;
    // both signals show the same message.
    QObject::connect(browser, &FolderBrowser::locationUnreadable, browser, [] { tellFolderUnavailable(); });
    QObject::connect(browser, &FolderBrowser::folderUnreadable, browser, [] { tellFolderUnavailable(); });
}

} // namespace SoundBrowse
