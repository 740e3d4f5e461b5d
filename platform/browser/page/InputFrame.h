// Where the user's input is in a page: in its top document, or in which of its frames, told by
// the documents themselves, never by an attribute of a frame's element. Asked of the page's top
// document in the program's own script world (scripts/where.js), whose view of the documents
// no script of the page or of a frame can change: the document's focused element, and the
// frame it is, frame by frame down; a frame's document the one above it cannot read (of
// another origin) is known by the origin the engine gives its answer to a message. A click or
// a key in a frame moves the focus into it. The answer comes through the page's channel
// (PageBridge).
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class PageBridge;
class QWebEnginePage;

class InputFrame : public QObject {
    Q_OBJECT
  public:
    struct Place {
        // The documents that hold the input, from the top document down to the one that has
        // it: each by its address where the one above it can read it, else by its origin; an
        // empty address for one that could not be told.
        QList<QUrl> documents;
        bool InFrame() const { return documents.size() != 1; }
        // The document that has the input; empty when it cannot be told.
        QUrl Address() const { return documents.isEmpty() ? QUrl() : documents.constLast(); }
    };

    // How long a page has to answer: one that does not (going, its frame busy) gives a frame
    // whose address cannot be told.
    static constexpr int AnswerMs = 3000;

    InputFrame(QWebEnginePage* page, PageBridge* bridge);

    // Finds it and calls `found` with it, later.
    void Find(std::function<void(const Place&)> found);

  private:
    void Answer(int id, const QList<QUrl>& documents);

    QWebEnginePage* const page_;
    QHash<int, std::function<void(const Place&)>> waiting_;
    int next_ = 0;
};
