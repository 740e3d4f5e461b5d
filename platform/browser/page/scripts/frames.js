// The program's own script in every frame but the main one, in the program's world: a turn of
// Ctrl and the wheel over a frame is a step of the page's zoom, as over the page, unless the
// frame's page takes it. A frame of the page's own origin hands the user's turn to the main
// frame's script (bridge.js) through the program's world; over a frame of another origin the
// turn zooms nothing (the engine's own zoom would go in other steps, and unkept). Frames have
// no channel to the program.
addEventListener('wheel', e => {
  if (window === top || !e.isTrusted || !e.ctrlKey || e.defaultPrevented || !e.deltaY) return;
  e.preventDefault();
  try {
    top[names.turn](e.deltaY);
  } catch (error) {}
}, {passive: false});
