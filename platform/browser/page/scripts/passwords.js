// The program's own script for sign-in forms, in its world of its own, in the main frame and in
// every frame; no script of the page or of its frames reaches that world. The main frame's copy
// holds the channel to the program (bridge.js); a frame of the top document's own origin
// reaches it through this world's `top`, a frame of any other origin does nothing at all (its
// forms are neither offered for keeping nor filled).
//
// Keeping. Only what the user typed counts: a password field takes a password from a trusted
// input event (a real keystroke, never a script's value or event), and that sign-in (the field,
// the user's name beside it, both as they were then) is the document's one candidate, told to
// the program at once (passwordTyped). It counts as done, and is offered once (signInDone),
// when
// - a form holding that field is submitted;
// - after a request of the page (fetch, XMLHttpRequest) completed, the field is gone from the
//   document or hidden;
// - the document goes to another one: in a frame, at its pagehide; in the main frame, the
//   program offers the last candidate it was told when the main frame starts a navigation to
//   another document (PageBridge), as a document's own last word can come too late.
// When, after a request completed, the field is still there but the page cleared or changed it
// (a refused sign-in), the candidate is dropped, for the program too.
//
// Filling. The program hands a kept sign-in of the document's origin to this world
// (corvellaFill, with the site it belongs to), where it stays until the user acts on the
// sign-in itself: a real click whose element under the pointer is the password field, its
// user's field or its form's submit button; Tab that lands in one of the two fields; Enter or
// the down arrow in one of them, Enter or space on the button. What was acted on, and the
// field filled, must be plainly there: of a sensible size, its middle on the screen and not
// covered there by anything else, opaque enough with every box and frame around it, visible.
// Then the user's name goes into that field's user field (when that is plainly there and
// empty) and the password into the empty password field, when the form sends nowhere but to
// the document's own site (its action and the clicked button's, when they name one). Nothing
// is filled before: a script of the page that reads the fields then reads nothing, and a
// page that covers itself with an almost invisible form gets nothing from a click on it.
(() => {
  const textual = ['text', 'email', 'tel', 'url', ''];
  // The user's name: the last text field before the password field, in its form.
  const userField = password => {
    let user = null;
    for (const input of (password.form || document).querySelectorAll('input')) {
      if (input === password) break;
      if (textual.includes(input.type) && !input.disabled) user = input;
    }
    return user;
  };
  const passwordFields = root => [...root.querySelectorAll('input[type=password]')];
  // Laid out, on the page, and not made invisible: a sign-in the user typed is done when its
  // field is no longer so.
  const shown = input => {
    if (!input.isConnected) return false;
    const box = input.getBoundingClientRect();
    if (box.width < 1 || box.height < 1 || box.right <= 0 || box.bottom <= 0) return false;
    const style = getComputedStyle(input);
    return style.visibility === 'visible' && Number(style.opacity) > 0;
  };

  // The main frame's copy: what the documents of the page hand the program, and the sign-in
  // the program handed for filling.
  const hub = (() => {
    if (window.top === window) {
      const send = (...args) => window[names.send](...args);
      const documents = new Set();
      let kept = null;
      const shared = Object.freeze({
        join: agent => {
          documents.add(agent);
          if (kept) agent.offer(kept);
        },
        leave: agent => documents.delete(agent),
        found: origin => send(methods.passwordFieldFound, origin),
        typed: (origin, user, password) => send(methods.passwordTyped, origin, user, password),
        done: (origin, user, password) => send(methods.signInDone, origin, user, password),
      });
      Object.defineProperty(window, names.passwords, {value: shared});
      Object.defineProperty(window, names.fill, {value: (origin, site, user, password) => {
        kept = Object.freeze({origin, site, user, password});
        for (const agent of documents) agent.offer(kept);
      }});
      return shared;
    }
    try {
      // Another origin's `top` throws here: its frames stay out.
      if (top.location.origin === location.origin) return top[names.passwords] || null;
    } catch (error) {}
    return null;
  })();
  if (!hub) return;
  const origin = location.origin;

  // The sign-in the user typed: the field, and the name and password as they were typed.
  let candidate = null;
  let typedAt = 0;
  const tell = () => {
    if (candidate) hub.typed(origin, candidate.user, candidate.password);
    else hub.typed(origin, '', '');
  };
  const done = () => {
    if (!candidate) return;
    const {user, password} = candidate;
    candidate = null;
    hub.done(origin, user, password);
  };
  document.addEventListener('input', e => {
    const input = e.composedPath()[0];
    if (!e.isTrusted || !(input instanceof HTMLInputElement)) return;
    if (input.type === 'password') {
      candidate = input.value ? {field: input} : null;
    } else if (!candidate || userField(candidate.field) !== input) {
      return;
    }
    if (candidate) {
      const user = userField(candidate.field);
      candidate.user = user ? user.value : '';
      candidate.password = candidate.field.value;
      typedAt = performance.now();
    }
    tell();
  }, true);
  document.addEventListener('submit', e => {
    if (candidate && e.target instanceof HTMLFormElement && e.target.contains(candidate.field))
      done();
  }, true);

  // After a request completed: the field gone or hidden is a sign-in done; still there but
  // emptied or changed by the page, a refused one. The page's own handlers of the request may
  // run before or after the request's entry comes: the document's changes are looked at too.
  let answered = false;
  const check = () => {
    if (!candidate || !answered) return;
    if (!shown(candidate.field)) {
      answered = false;
      done();
    } else if (candidate.field.value !== candidate.password) {
      answered = false;
      candidate = null;
      tell();
    }
  };
  new PerformanceObserver(list => {
    if (!candidate) return;
    for (const entry of list.getEntries()) {
      if (['fetch', 'xmlhttprequest'].includes(entry.initiatorType) &&
          entry.responseEnd >= typedAt)
        answered = true;
    }
    check();
  }).observe({type: 'resource'});
  new MutationObserver(check).observe(document, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ['style', 'class', 'hidden', 'type'],
  });

  // Plainly there, for the user to act on: enabled, at least 30 by 12 pixels, its middle on the
  // screen and the topmost element there (in its document and, through each frame around it,
  // in the top document's), visible, and opaque enough (its opacity and that of every box and
  // frame around it, filters' included, multiplied). A frame whose document is of another
  // origin than the one around it cannot be looked through: not plain.
  const filterOpacity = filter => {
    let opacity = 1;
    for (const [, value, percent] of filter.matchAll(/opacity\(([\d.]+)(%?)\)/g))
      opacity *= percent ? Number(value) / 100 : Number(value);
    return opacity;
  };
  const plain = element => {
    if (!element.isConnected || element.disabled) return false;
    const box = element.getBoundingClientRect();
    if (box.width < 30 || box.height < 12) return false;
    let x = box.left + box.width / 2, y = box.top + box.height / 2;
    let opacity = 1;
    for (let node = element, view = window;;) {
      if (x < 0 || y < 0 || x >= view.innerWidth || y >= view.innerHeight) return false;
      const hit = view.document.elementFromPoint(x, y);
      if (!hit || !node.contains(hit)) return false;
      if (view.getComputedStyle(node).visibility !== 'visible') return false;
      for (let around = node; around; around = around.parentElement) {
        const style = view.getComputedStyle(around);
        opacity *= Number(style.opacity) * filterOpacity(style.filter);
      }
      if (view === view.top) break;
      const frame = view.frameElement;
      if (!frame) return false;
      const place = frame.getBoundingClientRect();
      x += place.left + frame.clientLeft;
      y += place.top + frame.clientTop;
      node = frame;
      view = view.parent;
    }
    return opacity >= 0.5;
  };

  // A kept sign-in of this document's origin, from the program.
  let kept = null;
  const filled = new WeakSet();
  const put = (input, value) => {
    input.value = value;
    input.dispatchEvent(new Event('input', {bubbles: true}));
    input.dispatchEvent(new Event('change', {bubbles: true}));
  };
  // Whether what the form sends goes to the kept sign-in's site alone.
  const ownSite = address => {
    let url;
    try {
      url = new URL(address, location.href);
    } catch (error) {
      return false;
    }
    const host = url.hostname.toLowerCase();
    return (url.protocol === 'https:' || url.protocol === 'http:') &&
        (host === kept.site || host.endsWith('.' + kept.site));
  };
  // The form's submit button that `element` is, or is inside of.
  const submitButton = element => {
    const button = element.closest('button, input');
    return button && button.form && ['submit', 'image'].includes(button.type) ? button : null;
  };
  // Whether the form sends home, by the button acted on or, for a key in a field, the one
  // Enter submits with (its first).
  const sendsHome = (form, button) => {
    if (!form) return true;
    if (form.hasAttribute('action') && !ownSite(form.action)) return false;
    const by = button || [...form.elements].find(element => submitButton(element) === element);
    return !by || !by.hasAttribute('formaction') || ownSite(by.formAction);
  };
  // The password field that the user's action on `element` is for, and the button acted on.
  const actedOn = element => {
    if (!(element instanceof HTMLElement)) return null;
    if (element instanceof HTMLInputElement && element.type === 'password')
      return {field: element, button: null};
    if (element instanceof HTMLInputElement && textual.includes(element.type)) {
      const field = passwordFields(element.form || document)
          .find(input => userField(input) === element);
      return field ? {field, button: null} : null;
    }
    const button = submitButton(element);
    if (!button) return null;
    const field = passwordFields(button.form).find(plain);
    return field ? {field, button} : null;
  };
  // The user's click on `target` (the element under the pointer), or `key` in it (the element
  // with the keyboard).
  const act = (target, key) => {
    if (!kept) return;
    const acted = actedOn(target);
    if (!acted) return;
    const {field, button} = acted;
    const keys = button ? ['Enter', ' '] : ['Enter', 'ArrowDown', 'Tab'];
    if (key && !keys.includes(key)) return;
    if (!plain(button || target) || !plain(field) || field.value || filled.has(field)) return;
    if (!sendsHome(field.form, button)) return;
    const user = userField(field);
    // Another name than the kept one: not its password.
    if (user && user.value && kept.user && user.value !== kept.user) return;
    if (user && !user.value && kept.user && plain(user)) put(user, kept.user);
    filled.add(field);
    put(field, kept.password);
  };
  document.addEventListener('pointerdown', e => {
    if (!e.isTrusted) return;
    // What is under the pointer, which the event's target must be (or be inside of).
    const under = document.elementFromPoint(e.clientX, e.clientY);
    if (under && e.composedPath().includes(under)) act(under, null);
  }, true);
  document.addEventListener('keydown', e => {
    if (e.isTrusted && e.key !== 'Tab') act(e.composedPath()[0], e.key);
  }, true);
  // Tab's key comes up in the element it moved the keyboard to.
  document.addEventListener('keyup', e => {
    if (e.isTrusted && e.key === 'Tab') act(e.composedPath()[0], e.key);
  }, true);

  const self = Object.freeze({
    offer: sign => {
      if (sign.origin === origin) kept = sign;
    },
  });
  hub.join(self);
  addEventListener('pagehide', () => {
    // The main frame's last sign-in the program has: it offers it as the page goes.
    if (window.top !== window) done();
    hub.leave(self);
  });

  // A password field in the document, as it loads or once the page's script adds one.
  let told = false;
  const look = () => {
    if (told || !passwordFields(document).some(input => !input.disabled)) return told;
    told = true;
    hub.found(origin);
    return true;
  };
  document.addEventListener('DOMContentLoaded', () => {
    if (look()) return;
    const watch = new MutationObserver(() => { if (look()) watch.disconnect(); });
    watch.observe(document.documentElement, {childList: true, subtree: true});
    setTimeout(() => watch.disconnect(), 60000);
  });
})();
