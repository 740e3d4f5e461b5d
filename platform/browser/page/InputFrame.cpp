#include "platform/browser/page/InputFrame.h"

#include "platform/literals/StringLiterals.h"

#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace InputFrame {

namespace {

// The focused frame's element, from the top document down (an object or an embed element may
// hold a document too). A frame's document the top's origin cannot read is another origin's:
// its element's address is all there is. A frame that shows no address of its own
// (about:blank, srcdoc) is its parent's document.
constexpr char Query[] = R"((() => {
  const holders = ['IFRAME', 'FRAME', 'OBJECT', 'EMBED'];
  let doc = document, address = location.href, inFrame = false;
  for (;;) {
    const element = doc.activeElement;
    if (!element || !holders.includes(element.tagName)) break;
    inFrame = true;
    let inner = null;
    try { inner = element.contentDocument; } catch (error) {}
    if (!inner) {
      address = element.src || element.data || '';
      break;
    }
    if (!inner.location.href.startsWith('about:')) address = inner.location.href;
    doc = inner;
  }
  return {inFrame, address};
})())";

} // namespace

void Find(QWebEnginePage* page, std::function<void(const Place&)> found) {
    page->runJavaScript(QString::fromLatin1(Query), QWebEngineScript::ApplicationWorld,
                        [found = std::move(found)](const QVariant& result) {
                            if (result.typeId() != QMetaType::QVariantMap) {
                                found({true, QUrl()});
                                return;
                            }
                            const QVariantMap answer = result.toMap();
                            found({answer.value(u"inFrame"_s).toBool(),
                                   QUrl(answer.value(u"address"_s).toString())});
                        });
}

} // namespace InputFrame
