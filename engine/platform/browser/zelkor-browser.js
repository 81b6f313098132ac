// The page side of the browser backend (an Emscripten JavaScript library): the canvas the frames are
// drawn into, and the keyboard and mouse as raw events waiting for the game to read them.
// BrowserDisplay and BrowserInput call these.

mergeInto(LibraryManager.library, {
  $ZK: {
    canvas: null,
    ctx: null,
    cols: 0,
    rows: 0,
    width: 0,
    height: 0,
    background: '#000000',
    stretch: false,
    font: '',
    fontSize: 0,
    stretchY: 1,
    baseline: 0,
    tiles: null,
    tileWidth: 0,
    tileHeight: 0,
    atlas: null,
    slots: null,
    shown: null,
    events: [],
    held: {},
    buttons: 0,
    pointer: null,
    listening: false,

    colorOf: function(rgb) {
      return '#' + (0x1000000 | rgb).toString(16).slice(1);
    },

    // The canvas keeps its size in pixels and its cells their proportions: scaled by the page as far
    // as the page allows and centred on the background colour, as the window letterboxes.
    fit: function() {
      var c = ZK.canvas;
      if (!c) return;
      var page = c.parentElement || document.body;
      var w = page.clientWidth || window.innerWidth, h = page.clientHeight || window.innerHeight;
      if (w < 1 || h < 1) return;
      var shownW = w, shownH = h;
      if (!ZK.stretch) {
        var scale = Math.min(w / ZK.width, h / ZK.height);
        shownW = ZK.width * scale;
        shownH = ZK.height * scale;
      }
      c.style.position = 'absolute';
      c.style.width = shownW + 'px';
      c.style.height = shownH + 'px';
      c.style.left = (w - shownW) / 2 + 'px';
      c.style.top = (h - shownH) / 2 + 'px';
      page.style.background = ZK.background;
    },

    // Cells (fractional) of a point of the page, through the letterbox.
    cellsOf: function(clientX, clientY) {
      var r = ZK.canvas.getBoundingClientRect();
      var x = (clientX - r.left) / r.width * ZK.cols, y = (clientY - r.top) / r.height * ZK.rows;
      return [x, y];
    },

    mods: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    },

    push: function(ev) {
      // A game that stopped reading (a stalled tab) must not make the queue grow without end.
      if (ZK.events.length < 4096) ZK.events.push(ev);
    },


    listen: function() {
      if (ZK.listening) return;
      ZK.listening = true;
      // Typed text comes from a hidden text field that keeps the focus: it gets what an input
      // method or a dead key composes (é, ñ, 漢), which key events alone do not say.
      var field = document.getElementById('zelkor-text');
      if (!field) {
        field = document.createElement('textarea');
        field.id = 'zelkor-text';
        field.setAttribute('autocomplete', 'off');
        field.setAttribute('autocapitalize', 'off');
        field.style.cssText = 'position:absolute;left:-1000px;top:0;width:10px;height:10px;opacity:0';
        document.body.appendChild(field);
      }
      ZK.field = field;
      var focus = function() { field.focus({preventScroll: true}); };
      focus();
      var passText = function(e) {
        // Keys that type text reach the field; every other key is the game's alone (Tab, the
        // arrows, F keys, Backspace), not the page's.
        return e.key && e.key.length <= 2 && !e.ctrlKey && !e.metaKey && e.key.codePointAt(0) >= 0x20;
      };
      window.addEventListener('keydown', function(e) {
        ZK.held[e.code] = true;
        ZK.push({type: 1, code: e.code, mods: ZK.mods(e)});
        if (!passText(e) && e.key !== 'Dead' && e.key !== 'Process') e.preventDefault();
      }, true);
      window.addEventListener('keyup', function(e) {
        delete ZK.held[e.code];
        ZK.push({type: 2, code: e.code, mods: ZK.mods(e)});
        e.preventDefault();
      }, true);
      field.addEventListener('input', function(e) {
        var text = field.value;
        field.value = '';
        if (e.isComposing) return;
        for (var ch of text) ZK.push({type: 3, ch: ch.codePointAt(0)});
      });
      field.addEventListener('compositionend', function(e) {
        var text = e.data || '';
        field.value = '';
        for (var ch of text) ZK.push({type: 3, ch: ch.codePointAt(0)});
      });
      // A page that loses the focus hears no releases: the engine lets go of what is held.
      window.addEventListener('blur', function() {
        ZK.held = {};
        ZK.buttons = 0;
        ZK.push({type: 9});
      });
      var c = ZK.canvas;
      var mouse = function(type, e) {
        var at = ZK.cellsOf(e.clientX, e.clientY);
        ZK.pointer = at;
        ZK.push({type: type, button: e.button, x: at[0], y: at[1], mods: ZK.mods(e)});
      };
      c.addEventListener('mousemove', function(e) { mouse(4, e); });
      c.addEventListener('mousedown', function(e) {
        focus();
        if (e.button < 3) ZK.buttons |= 1 << e.button;
        mouse(5, e);
        e.preventDefault();
      });
      window.addEventListener('mouseup', function(e) {
        if (e.button < 3 && (ZK.buttons & (1 << e.button))) {
          ZK.buttons &= ~(1 << e.button);
          mouse(6, e);
        }
      });
      c.addEventListener('mouseleave', function() { ZK.pointer = null; });
      c.addEventListener('wheel', function(e) {
        if (e.deltaY !== 0) {
          var at = ZK.cellsOf(e.clientX, e.clientY);
          ZK.push({type: 7, wheel: e.deltaY < 0 ? 1 : -1, x: at[0], y: at[1], mods: ZK.mods(e)});
        }
        e.preventDefault();
      }, {passive: false});
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('resize', function() {
        ZK.fit();
        var page = ZK.canvas.parentElement || document.body;
        ZK.push({type: 8, width: page.clientWidth || window.innerWidth,
                 height: page.clientHeight || window.innerHeight});
      });
    },

    // The font's size and vertical stretch so that every glyph fits its cell whole and letters
    // fill the cell's height as a terminal's do.
    measure: function(cellW, cellH, scale) {
      var ctx = ZK.ctx;
      var size = Math.min(cellW, cellH) * scale;
      if (!(size >= 1)) size = 1;
      if (size > 1000) size = 1000;
      ctx.font = 'bold 100px zelkor, monospace';
      var m = ctx.measureText('M');
      var advance = m.width / 100;
      var ascent = (m.fontBoundingBoxAscent || 76) / 100, descent = (m.fontBoundingBoxDescent || 24) / 100;
      size = Math.min(size, cellW / advance, cellH / (ascent + descent));
      ZK.fontSize = size;
      // Cells taller than the font's shape stretch the glyphs upright by the difference.
      ZK.stretchY = Math.max(1, cellH / ((ascent + descent) * size));
      ZK.baseline = ascent * size;
      ZK.font = 'bold ' + size + 'px zelkor, monospace';
    },

    // Glyphs are drawn once each, white on transparent, into an atlas of cell-sized slots; a frame
    // then copies them into place and colours them all at once (fillText for every cell of every frame
    // costs a hundred times more).
    slotOf: function(ch) {
      var slot = ZK.slots.get(ch);
      if (slot !== undefined) return slot;
      if (ZK.slots.size >= ZK.ATLAS_COLUMNS * ZK.ATLAS_ROWS) {
        ZK.slots.clear();
        ZK.atlasCtx.clearRect(0, 0, ZK.atlas.width, ZK.atlas.height);
      }
      slot = ZK.slots.size;
      ZK.slots.set(ch, slot);
      var a = ZK.atlasCtx, sw = ZK.slotWidth, sh = ZK.slotHeight;
      var x = (slot % ZK.ATLAS_COLUMNS) * sw, y = Math.floor(slot / ZK.ATLAS_COLUMNS) * sh;
      a.save();
      a.beginPath();
      a.rect(x, y, sw, sh);
      a.clip();
      if (ZK.tiles) {
        a.drawImage(ZK.tiles, (ch % 16) * ZK.tileWidth, Math.floor(ch / 16) * ZK.tileHeight, ZK.tileWidth,
                    ZK.tileHeight, x, y, sw, sh);
      } else {
        a.fillStyle = '#ffffff';
        a.font = ZK.font;
        a.textAlign = 'center';
        a.textBaseline = 'alphabetic';
        a.setTransform(1, 0, 0, ZK.stretchY, x + sw / 2, y);
        a.fillText(String.fromCodePoint(ch), 0, ZK.baseline);
      }
      a.restore();
      return slot;
    },

    makeAtlas: function(cellW, cellH) {
      ZK.ATLAS_COLUMNS = 64;
      ZK.ATLAS_ROWS = 32;
      ZK.slotWidth = Math.ceil(cellW);
      ZK.slotHeight = Math.ceil(cellH);
      ZK.atlas = document.createElement('canvas');
      ZK.atlas.width = ZK.slotWidth * ZK.ATLAS_COLUMNS;
      ZK.atlas.height = ZK.slotHeight * ZK.ATLAS_ROWS;
      ZK.atlasCtx = ZK.atlas.getContext('2d');
      ZK.slots = new Map();
      ZK.tint = document.createElement('canvas');
      ZK.tint.width = ZK.slotWidth;
      ZK.tint.height = ZK.slotHeight;
      ZK.tintCtx = ZK.tint.getContext('2d');
      var layer = function(w, h) {
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        var ctx = c.getContext('2d');
        ctx.imageSmoothingEnabled = false;
        return ctx;
      };
      ZK.glyphs = layer(ZK.width, ZK.height);
      ZK.mask = layer(ZK.width, ZK.height);
      ZK.fgSmall = layer(ZK.cols, ZK.rows);
      ZK.bgSmall = layer(ZK.cols, ZK.rows);
      ZK.fgPixels = ZK.fgSmall.createImageData(ZK.cols, ZK.rows);
      ZK.bgPixels = ZK.bgSmall.createImageData(ZK.cols, ZK.rows);
    },

    // One glyph in its colour at (x, y), through the tint canvas: for the few cells of a frame that
    // changed, and for characters between cells.
    drawCell: function(ctx, ch, fg, x, y) {
      if (ch === 32 || ch === 0) return;
      var slot = ZK.slotOf(ch), sw = ZK.slotWidth, sh = ZK.slotHeight;
      var t = ZK.tintCtx;
      t.globalCompositeOperation = 'copy';
      t.drawImage(ZK.atlas, (slot % ZK.ATLAS_COLUMNS) * sw, Math.floor(slot / ZK.ATLAS_COLUMNS) * sh, sw, sh, 0, 0,
                  sw, sh);
      t.globalCompositeOperation = 'source-in';
      t.fillStyle = ZK.colorOf(fg);
      t.fillRect(0, 0, sw, sh);
      ctx.drawImage(ZK.tint, Math.round(x), Math.round(y));
    },

    // A whole frame: every background in one scaled copy of a picture with a pixel per cell, every
    // glyph copied from the atlas into a mask, coloured by a picture of the foregrounds.
    drawFrame: function(ctx, words, count, shakeX, shakeY) {
      var cols = ZK.cols, rows = ZK.rows, w = ZK.width, h = ZK.height;
      var cw = w / cols, chh = h / rows;
      var fg = new Uint32Array(ZK.fgPixels.data.buffer), bg = new Uint32Array(ZK.bgPixels.data.buffer);
      var abgr = function(rgb) {
        return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff)) >>> 0;
      };
      var m = ZK.mask, sw = ZK.slotWidth, sh = ZK.slotHeight, atlas = ZK.atlas, columns = ZK.ATLAS_COLUMNS;
      m.clearRect(0, 0, w, h);
      for (var i = 0; i < count; i++) {
        var k = i * 3, ch = words[k];
        fg[i] = abgr(words[k + 1]);
        bg[i] = abgr(words[k + 2]);
        if (ch === 32 || ch === 0) continue;
        var slot = ZK.slotOf(ch);
        m.drawImage(atlas, (slot % columns) * sw, Math.floor(slot / columns) * sh, sw, sh,
                    Math.round((i % cols) * cw), Math.round(Math.floor(i / cols) * chh), sw, sh);
      }
      ZK.fgSmall.putImageData(ZK.fgPixels, 0, 0);
      ZK.bgSmall.putImageData(ZK.bgPixels, 0, 0);
      var g = ZK.glyphs;
      g.globalCompositeOperation = 'copy';
      g.drawImage(ZK.fgSmall.canvas, 0, 0, cols, rows, 0, 0, w, h);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(m.canvas, 0, 0);
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(ZK.bgSmall.canvas, 0, 0, cols, rows, shakeX, shakeY, w, h);
      ctx.drawImage(g.canvas, shakeX, shakeY);
    },

  },

  zk_browser_open__deps: ['$ZK'],
  zk_browser_open: function(cols, rows, width, height, background, stretch, fontPath, scale, showMouse) {
    return Asyncify.handleAsync(async function() {
      var c = document.getElementById('zelkor-canvas');
      if (!c) {
        c = document.createElement('canvas');
        c.id = 'zelkor-canvas';
        document.body.appendChild(c);
      }
      ZK.canvas = c;
      ZK.cols = cols;
      ZK.rows = rows;
      ZK.width = c.width = width;
      ZK.height = c.height = height;
      ZK.stretch = !!stretch;
      ZK.background = ZK.colorOf(background);
      ZK.ctx = c.getContext('2d', {alpha: false});
      ZK.shown = null;
      c.style.cursor = showMouse ? 'default' : 'none';
      var path = UTF8ToString(fontPath);
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        err('DisplayManager::startUp(): Error! cannot read the font ' + path);
        return -1;
      }
      var cellW = width / cols, cellH = height / rows;
      try {
        if (/\.png$/i.test(path)) {
          var image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
          if (image.width < 16 || image.height < 16) return -1;
          ZK.tiles = image;
          ZK.tileWidth = Math.floor(image.width / 16);
          ZK.tileHeight = Math.floor(image.height / 16);
        } else {
          var face = new FontFace('zelkor', bytes);
          await face.load();
          document.fonts.add(face);
          ZK.tiles = null;
          ZK.measure(cellW, cellH, scale);
        }
      } catch (e) {
        err('DisplayManager::startUp(): Error! the font ' + path + ' could not be read: ' + e);
        return -1;
      }
      ZK.makeAtlas(cellW, cellH);
      ZK.fit();
      ZK.listen();
      var ctx = ZK.ctx;
      ctx.fillStyle = ZK.background;
      ctx.fillRect(0, 0, width, height);
      return 0;
    });
  },

  zk_browser_tile_size__deps: ['$ZK'],
  zk_browser_tile_size: function(p) {
    HEAP32[p >> 2] = ZK.tileWidth;
    HEAP32[(p >> 2) + 1] = ZK.tileHeight;
  },

  zk_browser_close__deps: ['$ZK'],
  zk_browser_close: function() {
    ZK.shown = null;
    if (Module['onGameStopped']) Module['onGameStopped']();
  },

  zk_browser_set_background__deps: ['$ZK'],
  zk_browser_set_background: function(rgb) {
    ZK.background = ZK.colorOf(rgb);
    ZK.fit();
  },

  // cells: three 32-bit words a cell (code, foreground, background); extras: what lies off the grid
  // in drawing order, glyphs [1, x, y, code, fg, bg, own background] and polygons [2, n, rgb, alpha,
  // x1, y1, ...] in pixels. Only cells that changed are drawn again, unless the frame shakes or has
  // extras.
  // cells: three 32-bit words a cell (code, foreground, background); extras: what lies off the grid
  // in drawing order, glyphs [1, x, y, code, fg, bg, own background] and polygons [2, n, rgb, alpha,
  // x1, y1, ...] in pixels. A frame that changed in a few cells has only those drawn again.
  zk_browser_present__deps: ['$ZK'],
  zk_browser_present: function(cells, count, extras, extraCount, shakeX, shakeY) {
    var ctx = ZK.ctx;
    if (!ctx || count !== ZK.cols * ZK.rows) return;
    var cols = ZK.cols;
    var cw = ZK.width / cols, chh = ZK.height / ZK.rows;
    var words = HEAPU32.subarray(cells >> 2, (cells >> 2) + count * 3);
    var old = ZK.shown;
    var full = extraCount > 0 || shakeX !== 0 || shakeY !== 0 || !old || ZK.shownExtras;
    var changed = [];
    if (!full) {
      for (var i = 0; i < count && changed.length * 4 <= count; i++) {
        var k = i * 3;
        if (old[k] !== words[k] || old[k + 1] !== words[k + 1] || old[k + 2] !== words[k + 2]) changed.push(i);
      }
      if (changed.length * 4 > count) full = true;
    }
    if (full) {
      if (shakeX !== 0 || shakeY !== 0) {
        ctx.fillStyle = ZK.background;
        ctx.fillRect(0, 0, ZK.width, ZK.height);
      }
      ZK.drawFrame(ctx, words, count, shakeX, shakeY);
    } else {
      for (var j = 0; j < changed.length; j++) {
        var c = changed[j], k = c * 3;
        var x = (c % cols) * cw, y = Math.floor(c / cols) * chh;
        var x0 = Math.floor(x), y0 = Math.floor(y);
        ctx.fillStyle = ZK.colorOf(words[k + 2]);
        // Whole pixels either side, so that neighbouring cells leave no seam between them.
        ctx.fillRect(x0, y0, Math.ceil(x + cw) - x0, Math.ceil(y + chh) - y0);
        ZK.drawCell(ctx, words[k], words[k + 1], x, y);
      }
    }
    if (extraCount > 0) {
      var f = HEAPF32.subarray(extras >> 2, (extras >> 2) + extraCount);
      var at = 0;
      while (at < extraCount) {
        if (f[at] === 1) {
          var gx = f[at + 1] + shakeX, gy = f[at + 2] + shakeY;
          if (f[at + 6]) {
            ctx.fillStyle = ZK.colorOf(f[at + 5]);
            ctx.fillRect(gx, gy, cw, chh);
          }
          ZK.drawCell(ctx, f[at + 3], f[at + 4], gx, gy);
          at += 7;
        } else {
          var n = f[at + 1], rgb = f[at + 2], alpha = f[at + 3];
          ctx.globalAlpha = alpha / 255;
          ctx.fillStyle = ZK.colorOf(rgb);
          ctx.beginPath();
          for (var p = 0; p < n; p++) {
            var px = f[at + 4 + 2 * p] + shakeX, py = f[at + 5 + 2 * p] + shakeY;
            if (p === 0) ctx.moveTo(px, py); else ctx.lineTo(px, py);
          }
          ctx.closePath();
          ctx.fill();
          ctx.globalAlpha = 1;
          at += 4 + 2 * n;
        }
      }
    }
    if (!ZK.shown || ZK.shown.length !== words.length) ZK.shown = new Uint32Array(words.length);
    ZK.shown.set(words);
    // What lay over the grid, or a shaken picture, must be painted over by the next frame.
    ZK.shownExtras = extraCount > 0 || shakeX !== 0 || shakeY !== 0;
  },

  // The next raw event into out (eight doubles): 0 when there is none.
  zk_browser_next_event__deps: ['$ZK'],
  zk_browser_next_event: function(out, code, codeSize) {
    var e = ZK.events.shift();
    if (!e) return 0;
    var o = out >> 3;
    HEAPF64[o] = e.type;
    HEAPF64[o + 1] = e.mods || 0;
    HEAPF64[o + 2] = e.type === 3 ? e.ch : (e.type === 7 ? e.wheel : (e.button || 0));
    HEAPF64[o + 3] = e.x || 0;
    HEAPF64[o + 4] = e.y || 0;
    HEAPF64[o + 5] = e.width || 0;
    HEAPF64[o + 6] = e.height || 0;
    stringToUTF8(e.code || '', code, codeSize);
    return 1;
  },

  zk_browser_pointer__deps: ['$ZK'],
  zk_browser_pointer: function(out) {
    if (!ZK.pointer) return 0;
    HEAPF64[out >> 3] = ZK.pointer[0];
    HEAPF64[(out >> 3) + 1] = ZK.pointer[1];
    return 1;
  },

});
