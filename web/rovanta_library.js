// The game's calls into its page (web/page/page.js sets the Module hooks these reach).
mergeInto(LibraryManager.library, {
  // A self-built SDL2 calls these two helpers, which emscripten's own SDL port pulls in.
  rovanta_exit__deps: ['$autoResumeAudioContext', '$dynCall'],
  // A store committed: write the save folder's copy to IndexedDB.
  rovanta_persist_save: function () {
    if (Module['rovantaPersist']) Module['rovantaPersist']();
  },
  // Whether this tab holds the browser's lock on the save (one tab at a time).
  rovanta_owns_save: function () {
    return Module['rovantaOwnsSave'] ? 1 : 0;
  },
  // The run ended with this exit status.
  rovanta_exit: function (status) {
    if (Module['rovantaExit']) Module['rovantaExit'](status);
  },
});
