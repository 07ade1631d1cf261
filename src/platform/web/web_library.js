// JavaScript the game's program links in (emcc --js-library).

// SDL's browser audio calls these two from its inline JavaScript, where the
// linker cannot see them: ask for them here (a '$' on the command line would
// not survive make).
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');

mergeInto(LibraryManager.library, {
  // SDL's browser audio asks for this helper, which this emscripten does not
  // define. Browsers start an AudioContext suspended until the page is used,
  // so the first key, click or tap resumes it: sound starts there.
  // A browser that would play unasked (some do, headless or by the
  // player's choice) is kept to the same rule, so a page nobody has touched
  // mixes no sound: that alone costs a few per cent of a core.
  $autoResumeAudioContext: function(ctx, elements) {
    if (!ctx || typeof ctx.resume !== 'function') return;
    if (typeof ctx.suspend === 'function') ctx.suspend();
    var targets = elements || [document];
    var events = ['keydown', 'mousedown', 'touchend'];
    var resume = function() {
      if (ctx.state === 'running') {
        targets.forEach(function(target) {
          events.forEach(function(event) { target.removeEventListener(event, resume); });
        });
        return;
      }
      ctx.resume();
    };
    targets.forEach(function(target) {
      events.forEach(function(event) { target.addEventListener(event, resume); });
    });
  },
});
