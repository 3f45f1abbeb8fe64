// Functions of Emscripten's own JavaScript library that SDL's audio calls from its inline
// script (resuming the page's audio context on the first touch or key, and calling back into the
// program), which the linker cannot see there: the page's C++ side asks for them once at start
// (bg_web_library_deps), so they are linked in.
mergeInto(LibraryManager.library, {
  bg_web_library_deps__deps: ["$autoResumeAudioContext", "$dynCall"],
  bg_web_library_deps: function () {},
});
