/*
 * Builds a new context menu for each right click from what the engine reports about the spot, and
 * pops it up. The constructor routes the view's menu signal to Show, which adds its sections in a
 * fixed order: those for a word, a field or selection, a link and an image only where the request
 * has one, then navigation and printing in every menu. AddDeveloperItems comes last, when the
 * environment asks for it.
 */
#include "platform/browser/page/PageMenu.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/DesktopOpener.h"
#include "platform/browser/page/PagePrinter.h"
#include "platform/literals/StringLiterals.h"

#include <QAction>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace {

// Read anew for each menu; a value other than exactly 1 leaves the items out.
bool DeveloperItemsWanted() {
    return qEnvironmentVariable("CORVELLA_DEVELOPER_MENU") == u"1";
}

} // namespace

PageMenu::PageMenu(QWebEngineView* view) : QObject(view), view_(view) {
    // Without this policy the view would handle the event itself and not emit
    // customContextMenuRequested.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &PageMenu::Show);
}

void PageMenu::Show(const QPoint& at) {
    const QWebEngineContextMenuRequest* request = view_->lastContextMenuRequest();
    if (!request)
        return;
    QWebEnginePage* page = view_->page();
    auto* menu = new QMenu(view_);
    // popup returns while the menu is still open, so the menu cannot live on the stack; it deletes
    // itself, and its actions with it, once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [&](const QString& text, bool enabled, auto&& slot) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Makes a slot for later and runs nothing yet. The slots here capture the page, a word or a
    // link by value, not the request, which need not outlast this menu.
    auto pageAction = [page](QWebEnginePage::WebAction action) {
        return [page, action] { page->triggerAction(action); };
    };
    const auto flags = request->editFlags();

    if (!request->misspelledWord().isEmpty()) {
        const QStringList suggestions = request->spellCheckerSuggestions();
        for (const QString& word : suggestions)
            add(word, true, [page, word] { page->replaceMisspelledWord(word); });
        // A disabled line, so that a misspelt word without suggestions still shows why it is
        // marked.
        if (suggestions.isEmpty())
            add(tr("No suggestions"), false, [] {});
        menu->addSeparator();
    }
    // A field shows all four items and greys out what the flags deny; elsewhere a selection gets
    // Copy alone. The else keeps Copy from appearing twice for text selected in a field.
    if (request->isContentEditable()) {
        add(tr("Cut"), flags.testFlag(QWebEngineContextMenuRequest::CanCut),
            pageAction(QWebEnginePage::Cut));
        add(tr("Copy"), flags.testFlag(QWebEngineContextMenuRequest::CanCopy),
            pageAction(QWebEnginePage::Copy));
        add(tr("Paste"), flags.testFlag(QWebEngineContextMenuRequest::CanPaste),
            pageAction(QWebEnginePage::Paste));
        add(tr("Select all"), flags.testFlag(QWebEngineContextMenuRequest::CanSelectAll),
            pageAction(QWebEnginePage::SelectAll));
        menu->addSeparator();
    } else if (!request->selectedText().isEmpty()) {
        add(tr("Copy"), true, pageAction(QWebEnginePage::Copy));
        menu->addSeparator();
    }
    // Not exclusive with the image section below: an image inside a link gets both. Away from a
    // link the address is empty, hence invalid, and the section is left out.
    if (const QUrl link = request->linkUrl(); link.isValid()) {
        if (DesktopOpener::Takes(link))
            add(tr("Open link in browser"), true, [link] { DesktopOpener::Open(link); });
        add(tr("Copy link address"), true, pageAction(QWebEnginePage::CopyLinkToClipboard));
        menu->addSeparator();
    }
    if (request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage &&
        request->mediaUrl().isValid()) {
        add(tr("Save image..."), true, pageAction(QWebEnginePage::DownloadImageToDisk));
        add(tr("Copy image"), true, pageAction(QWebEnginePage::CopyImageToClipboard));
        menu->addSeparator();
    }
    add(tr("Back"), page->history()->canGoBack(), pageAction(QWebEnginePage::Back));
    add(tr("Forward"), page->history()->canGoForward(), pageAction(QWebEnginePage::Forward));
    add(tr("Reload"), true, pageAction(QWebEnginePage::Reload));
    menu->addSeparator();
    add(tr("Print..."), true, [this] { PagePrinter::Print(view_); });
    if (DeveloperItemsWanted())
        AddDeveloperItems(menu);

    // The log gets the items as the user sees them, without separators: on an empty spot "Back |
    // Forward | Reload | Print...", in the user's language.
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text();
    qCDebug(lcBrowser).noquote() << u"page menu: %1"_s.arg(items.join(u" | "_s));
    // The position comes in the view's coordinates, while popup wants the screen's.
    menu->popup(view_->mapToGlobal(at));
}

void PageMenu::AddDeveloperItems(QMenu* menu) {
    menu->addSeparator();
    QWebEnginePage* page = view_->page();
    QAction* source = menu->addAction(tr("View page source"));
    connect(source, &QAction::triggered, page,
            [page] { page->triggerAction(QWebEnginePage::ViewSource); });
    QAction* inspect = menu->addAction(tr("Inspect"));
    connect(inspect, &QAction::triggered, this, [this] {
        // The inspector in a window of its own, for this page.
        auto* tools = new QWebEngineView;
        // The window has no parent to delete it: closing it does, and the connection below closes
        // it when the inspected view goes.
        tools->setAttribute(Qt::WA_DeleteOnClose);
        tools->setWindowTitle(tr("Inspect: %1").arg(view_->page()->title()));
        tools->resize(900, 600);
        connect(view_, &QObject::destroyed, tools, &QWidget::close);
        // The tools page must be attached before InspectElement, which works on the inspector
        // already attached.
        view_->page()->setDevToolsPage(tools->page());
        view_->page()->triggerAction(QWebEnginePage::InspectElement);
        tools->show();
    });
}
