// The program's own script for text the user typed and did not send, in its world of its own, in
// the main frame and in every frame of the top document's origin (no script of the page or of
// its frames reaches that world). A sleeping page may give its renderer back, and the engine
// loads it again when it is shown, putting back what the user typed into the fields the
// document's parser made; not what went into a field a script made afterwards, a
// contenteditable (or a document in design mode), or a password field. While such a field
// holds text from the user's own input (trusted input events, never a script's), the page
// holds text the engine would lose: the main frame's copy tells the program (inputHeld), once
// for each change. The field no longer holds it once it is empty or gone from the document
// (the page sent it and cleared it, or removed its box), looked at again on each input, form
// submission, change of the document's visibility and every few seconds while it holds.
(() => {
  const textual = ['text', 'search', 'email', 'url', 'tel', 'password', 'number', ''];
  // The fields there when the parser was done.
  const parsed = new WeakSet();
  const markParsed = () => {
    for (const field of document.querySelectorAll('input, textarea')) parsed.add(field);
  };
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', markParsed, {once: true});
  else
    markParsed();
  const lost = target => {
    if (!(target instanceof Element)) return null;
    if (target.isContentEditable) {
      // The editing host: the outermost editable element.
      let host = target;
      while (host.parentElement && host.parentElement.isContentEditable) host = host.parentElement;
      return host;
    }
    const field = target instanceof HTMLTextAreaElement ||
        (target instanceof HTMLInputElement && textual.includes(target.type));
    if (!field) return null;
    return target.type === 'password' || !parsed.has(target) ? target : null;
  };
  const typed = new Set();
  const holds = element => element.isConnected &&
      (element.isContentEditable ? element.textContent.trim() !== '' : element.value !== '');

  // The main frame's copy gathers every document's word and tells the program.
  const hub = (() => {
    if (window.top === window) {
      const documents = new Map();
      let told = false;
      const report = (agent, held) => {
        if (held) documents.set(agent, true);
        else documents.delete(agent);
        if (documents.size > 0 !== told) {
          told = documents.size > 0;
          window[names.send](methods.inputHeld, told);
        }
      };
      Object.defineProperty(window, names.typing, {value: Object.freeze({report})});
      return {report};
    }
    try {
      // Another origin's `top` throws here: its frames stay out.
      return top[names.typing] || null;
    } catch (error) {
      return null;
    }
  })();
  if (!hub) return;
  const agent = Object.freeze({});
  let timer = 0;
  const look = () => {
    for (const element of typed)
      if (!holds(element)) typed.delete(element);
    const held = typed.size > 0;
    hub.report(agent, held);
    if (held && !timer) timer = setInterval(look, 5000);
    if (!held && timer) {
      clearInterval(timer);
      timer = 0;
    }
  };
  addEventListener('input', e => {
    if (!e.isTrusted) return;
    const element = lost(e.composedPath()[0] || e.target);
    if (element) typed.add(element);
    look();
  }, true);
  addEventListener('submit', () => setTimeout(look), true);
  document.addEventListener('visibilitychange', look);
  addEventListener('pagehide', () => hub.report(agent, false));
})();
