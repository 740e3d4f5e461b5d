// In the page's world of the main frame, for a deployment that shows the unread count: the
// Badging API (navigator.setAppBadge, clearAppBadge), handed to the program's script of the
// same document. As the API has it: no count is a flag (-1 here), 0 clears, a negative or
// non-number count is refused.
(() => {
  const tell = count =>
    document.dispatchEvent(new CustomEvent(names.badge, {detail: count}));
  const set = function (contents) {
    if (contents === undefined) { tell(-1); return Promise.resolve(); }
    const count = Number(contents);
    if (!Number.isFinite(count) || count < 0)
      return Promise.reject(new TypeError('The badge must be a number that is not negative'));
    tell(Math.floor(count));
    return Promise.resolve();
  };
  navigator.setAppBadge = set;
  navigator.clearAppBadge = () => set(0);
})();
