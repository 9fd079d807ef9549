// The page's side of the browser host, as emscripten's JavaScript library: the canvas, Pointer
// Events, the keyboard, Web Audio, the page's clocks, and the record of what happened that the
// page's tests read (window.vorlenKesh).
mergeInto(LibraryManager.library, {
  $VkPage: {
    events: [],
    wake: null,
    channel: null,
    canvas: null,
    context: null,
    image: null,
    audio: null,
    oscillator: null,
    gain: null,
    muted: false,
    // How long after the program's change a tone is heard: more than the longest wait between two
    // ticks, so that a tick run late still sounds at its own time.
    latency: 0.06,
    maxEvents: 256,

    record: function() {
      if (!window.vorlenKesh) {
        window.vorlenKesh = {screen: '', screens: [], rows: [], tones: [], ended: false,
                             exitCode: null, presents: 0, started: performance.now()};
      }
      return window.vorlenKesh;
    },

    // Where the program reads how many events wait, without a call.
    pending: 0,

    push: function(event) {
      if (VkPage.events.length >= VkPage.maxEvents) VkPage.events.shift();
      VkPage.events.push(event);
      VkPage.counted();
      VkPage.wakeUp();
    },

    counted: function() {
      if (VkPage.pending) HEAP32[VkPage.pending >> 2] = VkPage.events.length;
    },

    wakeUp: function() {
      var wake = VkPage.wake;
      if (wake) {
        VkPage.wake = null;
        wake();
      }
    },

    // The game's pixel under a point of the page.
    toGame: function(clientX, clientY) {
      var rect = VkPage.canvas.getBoundingClientRect();
      var x = Math.floor((clientX - rect.left) * 640 / rect.width);
      var y = Math.floor((clientY - rect.top) * 480 / rect.height);
      return [Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y))];
    },

    // The canvas at the largest whole multiple of 640 x 480 device pixels that fits.
    fit: function() {
      var canvas = VkPage.canvas;
      var area = canvas.parentElement;
      var ratio = window.devicePixelRatio || 1;
      var width = area.clientWidth * ratio;
      var height = area.clientHeight * ratio;
      var scale = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
      canvas.style.width = (640 * scale / ratio) + 'px';
      canvas.style.height = (480 * scale / ratio) + 'px';
    },

    toggleFullscreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      } else {
        document.documentElement.requestFullscreen().catch(function() {});
      }
    },

    // Browsers start sound only after a gesture of the user: the first press or key does it.
    startAudio: function() {
      if (VkPage.audio || VkPage.muted) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      var audio = new Context();
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.type = 'square';
      gain.gain.value = 0;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start();
      VkPage.audio = audio;
      VkPage.oscillator = oscillator;
      VkPage.gain = gain;
      if (audio.state !== 'running') audio.resume().catch(function() {});
    },

    // The time of the audio clock at which a moment of the page's clock is heard.
    audioTime: function(atMs) {
      var audio = VkPage.audio;
      var stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : {};
      var contextTime = stamp.contextTime || audio.currentTime;
      var pageTime = stamp.performanceTime || performance.now();
      var at = contextTime + (atMs - pageTime) / 1000 + VkPage.latency;
      return Math.max(at, audio.currentTime);
    },

    setMuted: function(muted) {
      VkPage.muted = muted;
      var button = document.getElementById('mute');
      if (button) button.textContent = muted ? 'Sound off' : 'Sound on';
      if (VkPage.gain) {
        var now = VkPage.audio.currentTime;
        VkPage.gain.gain.cancelScheduledValues(now);
        VkPage.gain.gain.setValueAtTime(0, now);
      }
      if (!muted) VkPage.startAudio();
    },

    listen: function() {
      var canvas = VkPage.canvas;
      // Touch: a finger that moves drags with the left button from where it came down; one that
      // lifts at once is a left click; one held still for LongPressMs, or a tap of two fingers,
      // is the right button.
      var LongPressMs = 500;
      var SlopPx = 10;
      var touches = new Map();

      function press(button, at, time) {
        VkPage.push([2, at[0], at[1], button, time]);
      }
      function release(button, at, time) {
        VkPage.push([3, at[0], at[1], button, time]);
      }
      function move(at) {
        VkPage.push([1, at[0], at[1], 0, 0]);
      }

      // A mouse or a pen: its buttons as they are after each event (a second button pressed
      // while one is held comes as a move), each change where it happened.
      var held = 0;
      function buttonsOf(event) {
        if (event.pointerType === 'touch') return held;
        var buttons = event.buttons;
        if (buttons === undefined) buttons = held;
        return (buttons & 1 ? 1 : 0) | (buttons & 2 ? 2 : 0);
      }
      function follow(event) {
        var at = VkPage.toGame(event.clientX, event.clientY);
        var now = performance.now();
        var buttons = buttonsOf(event);
        move(at);
        for (var button = 1; button <= 2; ++button) {
          if ((buttons & button) && !(held & button)) press(button, at, now);
          if (!(buttons & button) && (held & button)) release(button, at, now);
        }
        held = buttons;
      }

      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        VkPage.startAudio();
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        var at = VkPage.toGame(event.clientX, event.clientY);
        if (event.pointerType !== 'touch') {
          follow(event);
          return;
        }
        if (touches.size >= 1) {
          // A second finger: a tap of two fingers, the right button, unless the first drags.
          var paired = false;
          touches.forEach(function(touch) {
            if (touch.state === 'down') {
              clearTimeout(touch.timer);
              touch.state = 'pair';
            }
            paired = paired || touch.state === 'pair';
          });
          touches.set(event.pointerId, {state: paired ? 'pair' : 'extra', start: at,
                                        x: event.clientX, y: event.clientY, timer: 0});
          return;
        }
        var touch = {state: 'down', start: at, last: at, x: event.clientX, y: event.clientY,
                     timer: 0};
        touch.timer = setTimeout(function() {
          if (touch.state !== 'down') return;
          touch.state = 'right';
          move(touch.start);
          press(2, touch.start, performance.now());
        }, LongPressMs);
        touches.set(event.pointerId, touch);
        move(at);
      });

      canvas.addEventListener('pointermove', function(event) {
        var at = VkPage.toGame(event.clientX, event.clientY);
        if (event.pointerType !== 'touch') {
          follow(event);
          return;
        }
        var touch = touches.get(event.pointerId);
        if (!touch) return;
        if (touch.state === 'down') {
          var ratio = window.devicePixelRatio || 1;
          var far = Math.hypot(event.clientX - touch.x, event.clientY - touch.y) * ratio > SlopPx;
          if (!far) return;
          clearTimeout(touch.timer);
          touch.state = 'drag';
          press(1, touch.start, performance.now());
        }
        touch.last = at;
        if (touch.state === 'drag' || touch.state === 'right') move(at);
      });

      function lifted(event) {
        var at = VkPage.toGame(event.clientX, event.clientY);
        var now = performance.now();
        if (event.pointerType !== 'touch') {
          follow(event);
          return;
        }
        var touch = touches.get(event.pointerId);
        if (!touch) return;
        touches.delete(event.pointerId);
        // Where the finger was last seen: a touch screen may give the end of a touch no place.
        at = touch.last || touch.start;
        clearTimeout(touch.timer);
        var cancelled = event.type === 'pointercancel';
        if (touch.state === 'down' && !cancelled) {
          press(1, touch.start, now);
          release(1, touch.start, now);
        } else if (touch.state === 'drag') {
          move(at);
          release(1, at, now);
        } else if (touch.state === 'right') {
          release(2, at, now);
        } else if (touch.state === 'pair' && touches.size === 0 && !cancelled) {
          press(2, touch.start, now);
          release(2, touch.start, now);
        }
      }
      canvas.addEventListener('pointerup', lifted);
      canvas.addEventListener('pointercancel', lifted);
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

      document.addEventListener('keydown', function(event) {
        VkPage.startAudio();
        if (event.ctrlKey || event.metaKey) return;
        if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
          event.preventDefault();
          if (!event.repeat) VkPage.toggleFullscreen();
          return;
        }
        // Keys the page would act on itself (Backspace, Tab, the arrows, space) go to the game.
        if (event.key.length === 1 || /^(Enter|Backspace|Escape|Tab|Home|End|PageUp|PageDown|Insert|Delete|Arrow\w+|F\d+)$/.test(event.key)) {
          event.preventDefault();
          VkPage.push([4, 0, 0, event.altKey ? 1 : 0, performance.now(), event.key]);
        }
      });

      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'visible') VkPage.push([5, 0, 0, 0, 0]);
      });
      window.addEventListener('resize', VkPage.fit);
      document.addEventListener('fullscreenchange', VkPage.fit);

      var full = document.getElementById('fullscreen');
      if (full) full.addEventListener('click', VkPage.toggleFullscreen);
      var mute = document.getElementById('mute');
      if (mute) mute.addEventListener('click', function() { VkPage.setMuted(!VkPage.muted); });
    },
  },

  vk_page_start__deps: ['$VkPage'],
  vk_page_start: function(pending) {
    var record = VkPage.record();
    VkPage.pending = pending;
    VkPage.canvas = document.getElementById('screen');
    VkPage.context = VkPage.canvas.getContext('2d', {alpha: false});
    VkPage.image = VkPage.context.createImageData(640, 480);
    VkPage.channel = new MessageChannel();
    VkPage.channel.port1.onmessage = VkPage.wakeUp;
    VkPage.muted = /(^|[?&])mute(&|$)/.test(location.search);
    VkPage.setMuted(VkPage.muted);
    VkPage.listen();
    VkPage.fit();
    record.mute = function(muted) { VkPage.setMuted(muted); };
  },

  vk_page_next_event__deps: ['$VkPage'],
  vk_page_next_event: function(fields, name, nameSize) {
    var event = VkPage.events.shift();
    VkPage.counted();
    if (!event) return 0;
    for (var i = 0; i < 4; ++i) HEAPF64[(fields >> 3) + i] = event[i + 1];
    stringToUTF8(event[5] || '', name, nameSize);
    return event[0];
  },

  vk_page_wait__deps: ['$VkPage'],
  vk_page_wait: function(ms) {
    // A build without Asyncify (only to measure what it costs) cannot wait.
    if (typeof Asyncify === 'undefined') return;
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      VkPage.wake = function() {
        clearTimeout(timer);
        wakeUp();
      };
      if (VkPage.events.length) {
        // Something came meanwhile: the browser still has its turn first.
        ms = 0;
      }
      if (ms <= 0) {
        VkPage.channel.port2.postMessage(0);
      } else {
        timer = setTimeout(VkPage.wakeUp, ms);
      }
    });
  },

  vk_page_halt: function() {
    if (typeof Asyncify === 'undefined') throw 'unwind';
    Asyncify.handleSleep(function() {});
  },

  vk_page_present__deps: ['$VkPage'],
  vk_page_present: function(rgba) {
    VkPage.image.data.set(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
    VkPage.context.putImageData(VkPage.image, 0, 0);
    var record = VkPage.record();
    if (!record.presents++) record.firstPresentAt = performance.now();
  },

  vk_page_screen__deps: ['$VkPage'],
  vk_page_screen: function(open) {
    document.body.classList.toggle('graphics', !!open);
    if (open) VkPage.fit();
  },

  vk_page_tone__deps: ['$VkPage'],
  vk_page_tone: function(hz, music, value, atMs) {
    VkPage.record().tones.push({kind: music ? 'speaker' : 'tone', value: value, hz: hz, at: atMs});
    if (!VkPage.audio || VkPage.muted) return;
    var at = VkPage.audioTime(atMs);
    var audible = hz >= 20 && hz < VkPage.audio.sampleRate / 2;
    if (audible) VkPage.oscillator.frequency.setValueAtTime(hz, at);
    VkPage.gain.gain.setValueAtTime(audible ? 0.08 : 0, at);
  },

  vk_page_announce__deps: ['$VkPage'],
  vk_page_announce: function(kind, text, length) {
    var value = UTF8ToString(text, length);
    var record = VkPage.record();
    var what = UTF8ToString(kind);
    if (what === 'row') {
      record.rows.push(Number(value));
    } else if (what === 'bench') {
      record.bench = value;
    } else {
      record.screen = value;
      record.screens.push(value);
      if (record.screens.length === 1) record.firstScreenAt = performance.now();
    }
  },

  vk_page_text: function(text, length) {
    var out = document.getElementById('text');
    if (out) out.textContent += UTF8ToString(text, length);
  },

  vk_page_text_clear: function() {
    var out = document.getElementById('text');
    if (out) out.textContent = '';
  },

  vk_page_seed: function(seed) {
    var found = /(?:^|[?&])seed=(\d+)(?:&|$)/.exec(location.search);
    if (!found) return 0;
    HEAPF64[seed >> 3] = Number(found[1]);
    return 1;
  },

  vk_page_time_of_day: function(fields) {
    var now = new Date();
    HEAP32[(fields >> 2) + 0] = now.getHours();
    HEAP32[(fields >> 2) + 1] = now.getMinutes();
    HEAP32[(fields >> 2) + 2] = now.getSeconds();
    HEAP32[(fields >> 2) + 3] = now.getMilliseconds();
  },

  vk_page_end__deps: ['$VkPage'],
  vk_page_end: function(code) {
    var record = VkPage.record();
    record.ended = true;
    record.exitCode = code;
    document.body.classList.add('ended');
    if (VkPage.audio) VkPage.audio.close().catch(function() {});
    VkPage.audio = null;
  },
});
