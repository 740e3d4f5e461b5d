// The program's own script, in a world of its own that no script of the page or of its frames
// can reach, in the main frame only. It alone holds the page's channel to the program. The
// page's world hands it what the program's scripts there saw (a window.open, whether it keeps
// its opener, the page's badge) as events on the document; the user's own Ctrl and wheel turns it
// sees itself.
(() => {
  const transport = qt.webChannelTransport;
  let id = 0;
  // Sent at once, in the order called: the program learns of a window.open before the engine
  // asks for the window.
  const send = (method, ...args) => transport.send(JSON.stringify(
      {type: 6 /* invoke a method */, object: names.object, method, args, id: id++}));
  transport.onmessage = () => {};
  // For the program's other scripts of this world (passwords.js).
  Object.defineProperty(window, names.send, {value: send});

  document.addEventListener(names.opener, e => {
    if (typeof e.detail === 'string') send(methods.windowOpened, e.detail);
  });
  document.addEventListener(names.noOpener, e => {
    if (typeof e.detail === 'string') send(methods.windowOpenedWithoutOpener, e.detail);
  });
  document.addEventListener(names.badge, e => {
    if (typeof e.detail === 'number') send(methods.badgeChanged, e.detail);
  });

  // The user's own click on a link of the top document (a key's too: the engine clicks the
  // link the key opens), as the link's address, before its navigation begins: an address the
  // organisation does not list goes to the desktop's browser only from such a click. Only the
  // user's clicks count, never one a script made; the address is the link's own, as this
  // world reads it, whatever the page's world made of its properties.
  addEventListener('click', e => {
    if (!e.isTrusted) return;
    const link = e.composedPath().find(
        n => n instanceof HTMLAnchorElement || n instanceof HTMLAreaElement);
    if (link && link.href) send(methods.linkClicked, link.href);
  }, true);

  // Ctrl and the wheel as the zoom's steps, unless the page takes the turn itself (the
  // engine's own would go in other steps, and unkept). Registered before the page's own
  // listeners on the window, so it sees the turn after every element's and the document's.
  // Only the user's turns count, never one a script made. A wheel's notch is about 50 to 120;
  // a touchpad's small turns add up. Frames of the page's own origin hand their turns here
  // (frames.js), through this world's window, which the page's world does not see.
  let turned = 0;
  const turn = deltaY => {
    turned += deltaY;
    if (Math.abs(turned) < 50) return;
    send(methods.wheelTurned, turned < 0 ? 'in' : 'out');
    turned = 0;
  };
  Object.defineProperty(window, names.turn, {value: turn});
  addEventListener('wheel', e => {
    if (!e.isTrusted || !e.ctrlKey || e.defaultPrevented || !e.deltaY) return;
    e.preventDefault();
    turn(e.deltaY);
  }, {passive: false});
})();
