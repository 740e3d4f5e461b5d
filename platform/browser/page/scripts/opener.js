// In the page's world of every frame: tells the program's script of the top document about
// each window.open that keeps its opener (without "noopener"), with the window's address,
// before the window is asked for. A frame of another site cannot reach the top document, so
// its windows count as links. A page that replaces window.open with its own loses only the
// word (its windows count as links), and one that fakes it gains nothing it could not have by
// opening the window itself.
(() => {
  const open = window.open;
  // "noopener" (or "noreferrer") is on when given without a value, as yes or true, or as a
  // number other than 0, as browsers read window features.
  const on = v => v === '' || /^(yes|true)$/i.test(v) || (parseInt(v, 10) || 0) !== 0;
  const noOpener = features => String(features ?? '').split(/[\s,]+/).some(token => {
    const [key, value = ''] = token.split('=').map(part => part.trim());
    return /^no(opener|referrer)$/i.test(key) && on(value);
  });
  const tell = href => {
    let top = null;
    try { top = window.top.document; } catch (e) { return; }
    top.dispatchEvent(new CustomEvent(names.opener, {detail: href}));
  };
  window.open = function (url, target, features) {
    if (!noOpener(features)) {
      try {
        const text = url === undefined || url === null ? '' : String(url);
        tell(new URL(text === '' ? 'about:blank' : text, document.baseURI).href);
      } catch (e) {}
    }
    return open.apply(this, arguments);
  };
})();
