// The program's own script for sign-in forms, in its world of its own, in the main frame only:
// no script of the page or of its frames reaches it. It tells the program, through the
// channel, when the document has a password field (so that a sign-in kept for its origin can
// be filled) and when a form with a password is sent (so that the user can keep it); the
// program fills a form through corvellaFill, in this world, and only for the document's own
// origin.
(() => {
  if (window.top !== window) return;
  const send = (...args) => window[names.send](...args);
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
  const passwordField = (root, filled) => [...root.querySelectorAll('input[type=password]')]
      .find(input => !input.disabled && (!filled || input.value));

  document.addEventListener('submit', e => {
    if (!(e.target instanceof HTMLFormElement)) return;
    const password = passwordField(e.target, true);
    if (!password) return;
    const user = userField(password);
    send(methods.formSent, location.origin, user ? user.value : '', password.value);
  }, true);

  const put = (input, value) => {
    input.value = value;
    input.dispatchEvent(new Event('input', {bubbles: true}));
    input.dispatchEvent(new Event('change', {bubbles: true}));
  };
  Object.defineProperty(window, names.fill, {value: (origin, user, password) => {
    if (location.origin !== origin) return false;
    const field = passwordField(document, false);
    if (!field) return false;
    const userInput = userField(field);
    if (userInput && user) put(userInput, user);
    put(field, password);
    return true;
  }});

  // A password field in the document, as it loads or once the page's script adds one.
  let told = false;
  const look = () => {
    if (told || !passwordField(document, false)) return told;
    told = true;
    send(methods.passwordFieldFound, location.origin);
    return true;
  };
  document.addEventListener('DOMContentLoaded', () => {
    if (look()) return;
    const watch = new MutationObserver(() => { if (look()) watch.disconnect(); });
    watch.observe(document.documentElement, {childList: true, subtree: true});
    setTimeout(() => watch.disconnect(), 60000);
  });
})();
