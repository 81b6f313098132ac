// Sounds and music in the browser build (an Emscripten JavaScript library): the bytes the engine
// checked and read, decoded and played by the Web Audio API. Sound.cpp and Music.cpp beside this call
// these. Browsers let a page make sound only after a key or a click: the first one, wherever it lands,
// starts what was waiting for it.

mergeInto(LibraryManager.library, {
  // Listening from the start: a key pressed before the first sound loads still counts.
  $ZKAudio__postset: 'ZKAudio.listen();',
  $ZKAudio: {
    audio: null,
    sounds: {},
    nextSound: 1,
    gesture: false,
    listening: false,

    startAudio: function() {
      if (ZKAudio.gesture) return;
      ZKAudio.gesture = true;
      if (!ZKAudio.audio) return;
      ZKAudio.audio.resume().then(function() {
        for (var id in ZKAudio.sounds) {
          var s = ZKAudio.sounds[id];
          if (s.waiting) ZKAudio.startSound(s);
        }
      });
    },

    listen: function() {
      if (ZKAudio.listening) return;
      ZKAudio.listening = true;
      var start = function() { ZKAudio.startAudio(); };
      window.addEventListener('keydown', start, true);
      window.addEventListener('mousedown', start, true);
      window.addEventListener('pointerdown', start, true);
      // How many sounds and tracks are playing now, for the page's hooks.
      Module['zelkorPlaying'] = function() {
        var count = 0;
        for (var id in ZKAudio.sounds) {
          if (ZKAudio.sounds[id].source) count++;
        }
        return count;
      };
    },

    startSound: function(s) {
      if (!ZKAudio.audio || !s.buffer) return;
      ZKAudio.stopSource(s);
      var src = ZKAudio.audio.createBufferSource();
      src.buffer = s.buffer;
      src.loop = s.loop;
      src.connect(ZKAudio.audio.destination);
      var offset = s.offset % s.buffer.duration;
      src.onended = function() {
        if (s.source === src) {
          s.source = null;
          s.state = 0;
          s.offset = 0;
        }
      };
      src.start(0, offset);
      s.source = src;
      s.started = ZKAudio.audio.currentTime - offset;
      s.waiting = false;
    },

    stopSource: function(s) {
      if (!s.source) return;
      var src = s.source;
      s.source = null;
      try { src.stop(); } catch (e) {}
    },
  },

  // Sounds and music: decoded by the browser from the bytes the engine checked and read.
  zk_audio_load__deps: ['$ZKAudio'],
  zk_audio_load: function(id, data, size) {
    if (!ZKAudio.audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return -1;
      ZKAudio.audio = new Context();
    }
    if (!id) id = ZKAudio.nextSound++;
    var s = ZKAudio.sounds[id];
    if (s) ZKAudio.stopSource(s);
    s = ZKAudio.sounds[id] = {buffer: null, source: null, state: 0, loop: false, offset: 0, waiting: false};
    var bytes = HEAPU8.slice(data, data + size).buffer;
    ZKAudio.audio.decodeAudioData(bytes).then(function(buffer) {
      s.buffer = buffer;
      if (s.waiting && ZKAudio.gesture) ZKAudio.startSound(s);
    }, function() {
      err('Sound: Error! the browser could not decode a sound.');
    });
    return id;
  },

  zk_audio_copy__deps: ['$ZKAudio'],
  zk_audio_copy: function(from) {
    var f = ZKAudio.sounds[from];
    if (!f) return 0;
    var id = ZKAudio.nextSound++;
    ZKAudio.sounds[id] = {buffer: f.buffer, source: null, state: 0, loop: false, offset: 0, waiting: false};
    return id;
  },

  zk_audio_free__deps: ['$ZKAudio'],
  zk_audio_free: function(id) {
    var s = ZKAudio.sounds[id];
    if (!s) return;
    ZKAudio.stopSource(s);
    delete ZKAudio.sounds[id];
  },

  // Browsers let a page make sound only after a key or click: until then music and looped sounds
  // wait to start, and a one-off sound is let go.
  zk_audio_play__deps: ['$ZKAudio'],
  zk_audio_play: function(id, loop, isMusic) {
    var s = ZKAudio.sounds[id];
    if (!s) return;
    s.loop = !!loop;
    if (s.state === 2 && s.source) return;
    s.state = 2;
    if (ZKAudio.gesture && ZKAudio.audio && ZKAudio.audio.state === 'running' && s.buffer) {
      ZKAudio.startSound(s);
    } else {
      s.waiting = s.loop || !!isMusic || (ZKAudio.gesture && !s.buffer);
    }
  },

  zk_audio_pause__deps: ['$ZKAudio'],
  zk_audio_pause: function(id) {
    var s = ZKAudio.sounds[id];
    if (!s || s.state !== 2) return;
    if (s.source) s.offset = ZKAudio.audio.currentTime - s.started;
    ZKAudio.stopSource(s);
    s.state = 1;
    s.waiting = false;
  },

  zk_audio_stop__deps: ['$ZKAudio'],
  zk_audio_stop: function(id) {
    var s = ZKAudio.sounds[id];
    if (!s) return;
    ZKAudio.stopSource(s);
    s.state = 0;
    s.offset = 0;
    s.waiting = false;
  },

  zk_audio_status__deps: ['$ZKAudio'],
  zk_audio_status: function(id) {
    var s = ZKAudio.sounds[id];
    return s ? s.state : 0;
  },
});
