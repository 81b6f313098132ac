// The page's loader, shared by every game page: the log to the browser's console, the files a game
// writes kept in IndexedDB across reloads, a message when the game stops, and window.zelkor, the
// hook for tests and tools (screenText(), step(), playing(), persist()). Loaded before the game's own script.
(function() {
  'use strict';
  var SAVED = '/zelkor-saved';
  // Folders of the browser's file system that are not the game's.
  var SYSTEM = {'/dev': 1, '/proc': 1, '/tmp': 1, '/home': 1};
  SYSTEM[SAVED] = 1;
  var status = document.getElementById('zelkor-status');
  var baseline = null;
  var syncing = null;

  function say(text) {
    if (status) status.textContent = text;
  }

  function files(FS, dir, out) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return out; }
    names.forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = (dir === '/' ? '' : dir) + '/' + name;
      if (SYSTEM[path]) return;
      var st;
      try { st = FS.lstat(path); } catch (e) { return; }
      if (FS.isDir(st.mode)) files(FS, path, out);
      else if (FS.isFile(st.mode)) out[path] = st.mtime.getTime ? st.mtime.getTime() : +st.mtime;
    });
    return out;
  }

  function makeFolders(FS, path) {
    var parts = path.split('/').slice(1, -1), at = '';
    parts.forEach(function(p) {
      at += '/' + p;
      try { FS.mkdir(at); } catch (e) {}
    });
  }

  // The saved files back where the game wrote them, before it starts.
  function restore(FS) {
    var saved = files(FS, SAVED, {});
    Object.keys(saved).forEach(function(path) {
      var target = path.slice(SAVED.length);
      makeFolders(FS, target);
      FS.writeFile(target, FS.readFile(path));
    });
  }

  // Copies what the game wrote since it started into the saved folder, drops what it deleted, and
  // writes the folder to IndexedDB. Resolves when the browser has it.
  function persist() {
    var FS = Module.FS;
    if (!FS || !baseline) return Promise.resolve(false);
    if (syncing) return syncing.then(persist);
    var now = files(FS, '/', {});
    var saved = files(FS, SAVED, {});
    var changed = false;
    Object.keys(now).forEach(function(path) {
      if (baseline[path] === now[path] && saved[SAVED + path] !== undefined) return;
      if (baseline[path] === now[path] && baseline.__packed[path]) return;
      makeFolders(FS, SAVED + path);
      FS.writeFile(SAVED + path, FS.readFile(path));
      baseline[path] = now[path];
      changed = true;
    });
    Object.keys(saved).forEach(function(path) {
      if (now[path.slice(SAVED.length)] === undefined) {
        FS.unlink(path);
        changed = true;
      }
    });
    if (!changed) return Promise.resolve(true);
    syncing = new Promise(function(resolve) {
      FS.syncfs(false, function(error) {
        syncing = null;
        if (error) console.warn('zelkor: the files could not be kept in IndexedDB: ' + error);
        resolve(!error);
      });
    });
    return syncing;
  }

  function stopped(text) {
    if (window.zelkor.stopped) return;
    window.zelkor.stopped = true;
    say(text);
    // After the game's last lines and files: main returns within this turn of the page.
    setTimeout(persist, 0);
  }

  window.zelkor = {
    stopped: false,
    screenText: function() {
      if (!Module.calledRun || !Module._zk_browser_screen_text) return '';
      return Module.UTF8ToString(Module._zk_browser_screen_text());
    },
    step: function() {
      if (!Module.calledRun || !Module._zk_browser_step) return -1;
      return Module._zk_browser_step();
    },
    // How many sounds and tracks are playing (the browser lets them start at the first key or click).
    playing: function() { return Module.zelkorPlaying ? Module.zelkorPlaying() : 0; },
    persist: persist,
  };

  window.Module = {
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    preRun: [function() {
      var FS = Module.FS;
      FS.mkdir(SAVED);
      FS.mount(FS.filesystems.IDBFS, {}, SAVED);
      Module.addRunDependency('zelkor-saved');
      FS.syncfs(true, function(error) {
        if (error) console.warn('zelkor: the saved files could not be read from IndexedDB: ' + error);
        else restore(FS);
        Module.removeRunDependency('zelkor-saved');
      });
    }],
    onRuntimeInitialized: function() {
      // Everything there now was packed with the page or saved before: only later writes are kept.
      baseline = files(Module.FS, '/', {});
      baseline.__packed = Object.assign({}, baseline);
      say('');
      setInterval(persist, 1000);
    },
    onGameStopped: function() { stopped('The game has stopped. Reload the page to play again.'); },
    onAbort: function() { stopped('The game stopped with an error; the browser console says more.'); },
  };
  window.addEventListener('pagehide', persist);
})();
