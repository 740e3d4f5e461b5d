// In the page's world of every frame: tells the program's script of the top document about
// each window.open, with the window's address and whether it keeps its opener (without
// "noopener"), and each link or form a script follows into a new window, before the window is
// asked for. Only the top document and frames of its origin
// reach it: a frame of another origin cannot, so its windows count as links, and one it asks
// for without the user's click opens nothing (WindowRequests). A page that replaces
// window.open with its own loses only the word (its windows count so too), and one that fakes
// it gains nothing it could not have by opening the window itself.
(() => {
  const open = window.open;
  // "noopener" (or "noreferrer") is on when given without a value, as yes or true, or as a
  // number other than 0, as browsers read window features.
  const on = v => v === '' || /^(yes|true)$/i.test(v) || (parseInt(v, 10) || 0) !== 0;
  const noOpener = features => String(features ?? '').split(/[\s,]+/).some(token => {
    const [key, value = ''] = token.split('=').map(part => part.trim());
    return /^no(opener|referrer)$/i.test(key) && on(value);
  });
  const tell = (href, event) => {
    let top = null;
    try { top = window.top.document; } catch (e) { return; }
    top.dispatchEvent(new CustomEvent(event, {detail: href}));
  };
  window.open = function (url, target, features) {
    try {
      const text = url === undefined || url === null ? '' : String(url);
      tell(new URL(text === '' ? 'about:blank' : text, document.baseURI).href,
           noOpener(features) ? names.noOpener : names.opener);
    } catch (e) {}
    return open.apply(this, arguments);
  };

  // A link or a form a script follows into a new window (a.click(), a click it dispatches,
  // form.submit()): told as a window without an opener, which is how the program takes a link.
  const newWindow = target => !!target && !/^_(self|top|parent)$/i.test(target);
  const baseTarget = doc => doc.querySelector('base[target]')?.target ?? '';
  const submitted = (form, submitter) => {
    if (!newWindow(submitter?.formTarget || form.target || baseTarget(form.ownerDocument))) return;
    const address = new URL(submitter?.formAction || form.action, document.baseURI);
    if ((submitter?.formMethod || form.method || 'get').toLowerCase() === 'get')
      address.search = new URLSearchParams(new FormData(form)).toString();
    tell(address.href, names.noOpener);
  };
  const followed = element => {
    const link = element.closest('a[href], area[href]');
    if (link && newWindow(link.target || baseTarget(link.ownerDocument)))
      tell(link.href, names.noOpener);
    else if (!link && element.form && /^(submit|image)$/i.test(element.type))
      submitted(element.form, element);
  };
  const before = (prototype, name, see) => {
    const original = prototype[name];
    prototype[name] = function (...args) {
      try { see(this, ...args); } catch (e) {}
      return original.apply(this, args);
    };
  };
  before(HTMLElement.prototype, 'click', element => followed(element));
  before(EventTarget.prototype, 'dispatchEvent', (target, event) => {
    if (event instanceof MouseEvent && event.type === 'click' && target instanceof Element)
      followed(target);
  });
  before(HTMLFormElement.prototype, 'submit', form => submitted(form, null));
  before(HTMLFormElement.prototype, 'requestSubmit', (form, submitter) =>
      submitted(form, submitter ?? null));
})();
