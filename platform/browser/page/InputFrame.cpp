/*
 * Turns each question about the input's place into at most one call of the asker's function. Find
 * keeps the function under a fresh number; the bridge's signal, the script's own return value and
 * a timer all end in Answer, and whichever comes first takes the function out.
 */
#include "platform/browser/page/InputFrame.h"

#include "platform/browser/page/PageBridge.h"
#include "platform/browser/page/PageScripts.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <utility>

namespace {

// A frame whose document cannot be told.
const InputFrame::Place Unknown{{QUrl(), QUrl()}};

} // namespace

InputFrame::InputFrame(QWebEnginePage* page, PageBridge* bridge) : QObject(page), page_(page) {
    connect(bridge, &PageBridge::InputFound, this, &InputFrame::Answer);
}

void InputFrame::Find(std::function<void(const Place&)> found) {
    const int id = next_++;
    waiting_.insert(id, std::move(found));
    page_->runJavaScript(PageScripts::FindCall(id), QWebEngineScript::ApplicationWorld,
                         [self = QPointer(this), id](const QVariant& asked) {
                             // A document without the program's script does not answer.
                             if (self && asked.typeId() != QMetaType::Bool)
                                 self->Answer(id, Unknown.documents);
                         });
    QTimer::singleShot(AnswerMs, this, [this, id] { Answer(id, Unknown.documents); });
}

void InputFrame::Answer(int id, const QList<QUrl>& documents) {
    // take removes the entry before the call, and gives an empty function for a number already
    // answered, so a late timer or a second answer does nothing.
    const auto found = waiting_.take(id);
    if (found)
        found(Place{documents});
}
