// The program's own script in every frame, in the program's world: where the user's input is,
// told by the documents that hold it, never by an attribute of a frame's element. From the
// top document down, each document's focused element, frame by frame as far as a frame's
// document can be read (it is of the reader's origin); a frame's document that cannot be read
// is asked by a message, and the origin the engine gives its answer (no script chooses it) is
// that document's. Such a frame asks on below it the same way; each answers its parent only.
// The top document's copy alone tells the program (PageBridge::inputFound), through the
// channel. Asked and answered in the capture phase, before any listener of the page: the page
// sees neither.
const holders = ['IFRAME', 'FRAME', 'OBJECT', 'EMBED'];
// The questions this document asked and not yet had answered: each one's frame and what to do
// with its answer.
const asked = new Map();
const token = () => crypto.getRandomValues(new Uint32Array(2)).join('-');

// Calls `done` with the documents below this one that hold the input, from the top down: each
// a document read by its address, or one that answered by its origin, or '' for one that
// cannot answer.
const find = done => {
  const documents = [];
  let doc = document, address = location.href;
  for (;;) {
    const element = doc.activeElement;
    if (!element || !holders.includes(element.tagName)) break;
    let inner = null;
    try { inner = element.contentDocument; } catch (error) {}
    if (inner) {
      // A frame that shows no address of its own (about:blank, srcdoc) is its parent's
      // document.
      if (!inner.location.href.startsWith('about:')) address = inner.location.href;
      documents.push(address);
      doc = inner;
      continue;
    }
    const frame = element.contentWindow;
    if (!frame) {
      documents.push('');
      break;
    }
    const question = token();
    asked.set(question, {frame, done: below => done(documents.concat(below))});
    frame.postMessage({[names.where]: question}, '*');
    return;
  }
  done(documents);
};

addEventListener('message', e => {
  const data = e.data;
  if (!data || typeof data !== 'object') return;
  const question = data[names.where], answer = data[names.place];
  if (typeof question === 'string' && window !== top && e.source === parent) {
    e.stopImmediatePropagation();
    find(below => parent.postMessage({[names.place]: question, below}, '*'));
  } else if (typeof answer === 'string' && asked.has(answer) &&
             asked.get(answer).frame === e.source) {
    e.stopImmediatePropagation();
    const {done} = asked.get(answer);
    asked.delete(answer);
    // Its own origin, then what it says of the documents below it.
    const below = Array.isArray(data.below) ? data.below.slice(0, 16).map(String) : [];
    done([e.origin, ...below]);
  }
}, {capture: true});

// For the program (PageScripts::FindCall): the top document, then the documents below it.
if (window === top) {
  Object.defineProperty(window, names.where, {
    value: id => {
      find(documents => window[names.send](methods.inputFound, id, [location.href, ...documents]));
      return true;
    }
  });
}
