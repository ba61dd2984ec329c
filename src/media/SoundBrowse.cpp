#include "media/SoundBrowse.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QListWidget>
#include <QPointer>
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
    auto *b = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders | FolderBrowser::Files, parent);
    b->setLabels(QStringLiteral("Enhet:"), QStringLiteral("Kataloger:"), QStringLiteral("Filer:"));
    reportUnavailable(b);
    const QString work = state().WorkDir;
    if (work.isEmpty() || !b->setFolder(work))
        b->setFolder(QDir::currentPath());
    return b;
}

QToolButton *makeFavouriteButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(b->style()->standardIcon(QStyle::SP_DirLinkIcon));
    b->setToolTip(QStringLiteral("Hoppa till favoritkatalog"));
    return b;
}

QToolButton *makeListenButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(b->style()->standardIcon(QStyle::SP_MediaVolume));
    b->setIconSize(QSize(32, 32));
    b->setToolTip(QStringLiteral("Lyssna på markerad fil"));
    return b;
}

QString sizeCaption(const FolderBrowser *browser)
{
    const QString name = browser->selectedFile();
    if (name.isEmpty())
        return QString();
    return kbText(QFileInfo(joinPath(browser->folder(), name)).size());
}

void listen(const FolderBrowser *browser)
{
    const QString name = browser->selectedFile();
    if (name.isEmpty()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Välj en ljudfil från listan att lyssna på..."),
               MsgIcon::Exclamation);
        return;
    }
    ListenTo(joinPath(browser->folder(), name), SoundTags::isFilm(name));
}

void jumpToFavourite(QWidget *owner, FolderBrowser *browser)
{
    QPointer<QWidget> self(owner);
    FavoritDirs::showModal();
    if (!self)
        return;
    const QString chosen = state().ChosenPath;
    if (chosen.isEmpty())
        return;
    if (!browser->setFolder(chosen))
        tellUnavailable();
}

void tellUnavailable()
{
    msgBox(QStringLiteral("Fel"), QStringLiteral("Vald enhet ej tillgänglig..."), MsgIcon::Exclamation);
}

void reportUnavailable(FolderBrowser *browser)
{
    QObject::connect(browser, &FolderBrowser::unreadable, browser, [] { tellUnavailable(); });
}

} // namespace SoundBrowse
