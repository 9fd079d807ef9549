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
    // The page is hidden: silent until the program's next tick after it is seen again.
    hidden: false,
    // What the speaker sounds, as the program last set it.
    hz: 0,
    // Whether the sound was held back by the browser as the user's last gesture began.
    heldAtGesture: false,
    // A screen reads the keyboard (the names screen); the names field's text passed on so far.
    readingKeys: false,
    sentText: '',
    // The right button ends the game now: given by touch, it is asked for first.
    rightEnds: false,
    // Where the game's pointer goes from a dragging finger, in CSS pixels, once the drag has
    // gone that far.
    lift: {x: 0, y: -48},
    // How long after the program's change a tone is heard: more than the longest wait between two
    // ticks, so that a tick run late still sounds at its own time.
    latency: 0.06,
    maxEvents: 256,

    record: function() {
      if (!window.vorlenKesh) {
        window.vorlenKesh = {screen: '', screens: [], rows: [], tones: [], ended: false,
                             exitCode: null, presents: 0, started: performance.now(),
                             audio: 'none', hold: '', touch: '', asking: false,
                             rightEnds: false};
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
      return [Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y)), x, y];
    },

    // The whole picture in the area: at the largest whole multiple of 640 x 480 device pixels
    // that fits, on a screen whose pixels can be told apart; filling the area on a denser one
    // (a phone's), where no pixel is seen alone; scaled down smoothly where even 640 x 480 does
    // not fit.
    fit: function() {
      var canvas = VkPage.canvas;
      var area = canvas.parentElement;
      var ratio = window.devicePixelRatio || 1;
      var fill = Math.min(area.clientWidth * ratio / 640, area.clientHeight * ratio / 480);
      var scale = fill >= 1 && ratio < 2 ? Math.floor(fill) : fill;
      if (!(scale > 0)) return;
      canvas.classList.toggle('smooth', scale < 1);
      canvas.style.width = (640 * scale / ratio) + 'px';
      canvas.style.height = (480 * scale / ratio) + 'px';
      // A dragging finger puts the pointer above itself where the page has room below the
      // picture for it to go; where the picture fills the height, up and to the left, so that the
      // lowest row stays in reach.
      var rect = canvas.getBoundingClientRect();
      var below = window.innerHeight - rect.bottom;
      VkPage.lift = below >= 48 ? {x: 0, y: -48} : {x: -44, y: -20};
      VkPage.record().lift = VkPage.lift;
      VkPage.placeField();
    },

    // The names field over the game, below the line where the names are typed.
    placeField: function() {
      var field = document.getElementById('names');
      if (!field) return;
      var canvas = VkPage.canvas;
      var area = canvas.parentElement.getBoundingClientRect();
      var rect = canvas.getBoundingClientRect();
      field.style.left = (rect.left - area.left + rect.width * 80 / 640) + 'px';
      field.style.top = (rect.top - area.top + rect.height * 410 / 480) + 'px';
      field.style.width = Math.max(160, rect.width * 300 / 640) + 'px';
    },

    fullscreenSupported: function() {
      var root = document.documentElement;
      return !!(root.requestFullscreen || root.webkitRequestFullscreen);
    },

    toggleFullscreen: function() {
      var root = document.documentElement;
      if (document.fullscreenElement || document.webkitFullscreenElement) {
        var exit = document.exitFullscreen || document.webkitExitFullscreen;
        if (exit) Promise.resolve(exit.call(document)).catch(function() {});
      } else {
        var enter = root.requestFullscreen || root.webkitRequestFullscreen;
        if (enter) Promise.resolve(enter.call(root)).catch(function() {});
      }
    },

    // --- Sound ---

    // Browsers let sound start only inside a gesture of the user: a press, a lift of a finger,
    // a key. Each such event starts it, or lets it go on, until it plays.
    gesture: function() {
      VkPage.heldAtGesture = VkPage.soundHeld();
      if (VkPage.muted) return;
      var activation = navigator.userActivation;
      if (activation && !activation.isActive) return;
      if (!VkPage.audio) {
        VkPage.makeAudio();
      } else if (VkPage.audio.state === 'suspended') {
        VkPage.audio.resume().catch(function() {});
      }
    },

    soundHeld: function() {
      return !VkPage.muted && (!VkPage.audio || VkPage.audio.state !== 'running');
    },

    makeAudio: function() {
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
      audio.onstatechange = VkPage.showSound;
      if (audio.state !== 'running') audio.resume().catch(function() {});
      // The note under way, if any.
      VkPage.sound(performance.now());
      VkPage.showSound();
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

    // What the speaker sounds, heard from `atMs` on.
    sound: function(atMs) {
      if (!VkPage.audio || VkPage.muted || VkPage.hidden) return;
      var at = VkPage.audioTime(atMs);
      var hz = VkPage.hz;
      var audible = hz >= 20 && hz < VkPage.audio.sampleRate / 2;
      if (audible) VkPage.oscillator.frequency.setValueAtTime(hz, at);
      VkPage.gain.gain.setValueAtTime(audible ? 0.08 : 0, at);
    },

    silence: function() {
      if (!VkPage.gain) return;
      var now = VkPage.audio.currentTime;
      VkPage.gain.gain.cancelScheduledValues(now);
      VkPage.gain.gain.setValueAtTime(0, now);
    },

    // The Sound button says what it does, and when the browser still holds the sound back.
    showSound: function() {
      var record = VkPage.record();
      record.audio = VkPage.audio ? VkPage.audio.state : 'none';
      var button = document.getElementById('mute');
      if (!button) return;
      var held = VkPage.soundHeld();
      button.textContent = VkPage.muted ? 'Sound on' : held ? 'Sound on (held back)' : 'Sound off';
      button.title = held ? 'The browser holds the sound back until the page is clicked, ' +
                            'touched or a key is pressed' : '';
      button.classList.toggle('held', held);
    },

    setMuted: function(muted) {
      VkPage.muted = muted;
      if (muted) {
        VkPage.silence();
      } else {
        VkPage.gesture();
        VkPage.sound(performance.now());
      }
      VkPage.showSound();
    },

    setHidden: function(hidden) {
      VkPage.hidden = hidden;
      VkPage.record().hidden = hidden;
      if (hidden) VkPage.silence();
      VkPage.push([hidden ? 6 : 5, 0, 0, 0, 0]);
    },

    // --- Messages over the game ---

    // Asks before a right button by touch ends the game; `then` gives it.
    askToEnd: function(then) {
      var box = document.getElementById('confirm');
      if (!box) {
        then();
        return;
      }
      var record = VkPage.record();
      record.asking = true;
      box.hidden = false;
      var yes = document.getElementById('confirm-end');
      var no = document.getElementById('confirm-back');
      function close(end) {
        box.hidden = true;
        record.asking = false;
        yes.onclick = no.onclick = null;
        VkPage.canvas.focus({preventScroll: true});
        if (end) then();
      }
      yes.onclick = function() { close(true); };
      no.onclick = function() { close(false); };
      no.focus({preventScroll: true});
    },

    // --- Input ---

    // A key the game takes: only while a screen reads the keyboard, and never one the browser
    // keeps for itself (F5 reloads, F11 and Alt+Enter switch fullscreen, shortcuts with Ctrl).
    takeKey: function(event) {
      if (!VkPage.readingKeys || event.ctrlKey || event.metaKey) return false;
      // A keyboard on the screen composes its text: it comes as input (see the names field).
      if (event.isComposing || event.keyCode === 229) return false;
      var key = event.key;
      if (key === 'F5' || key === 'F11' || (key === 'Enter' && event.altKey)) return false;
      if (key.length !== 1 && !/^(Enter|Backspace|Escape|Tab|Home|End|PageUp|PageDown|Insert|Delete|Arrow\w+|F[1-9]|F10)$/.test(key)) {
        return false;
      }
      event.preventDefault();
      VkPage.pushKey(key, event.altKey);
      return true;
    },

    pushKey: function(key, alt) {
      VkPage.push([4, 0, 0, alt ? 1 : 0, performance.now(), key]);
    },

    setReadingKeys: function(reading) {
      VkPage.readingKeys = reading;
      var field = document.getElementById('names');
      if (!field) return;
      field.hidden = !reading;
      field.value = '';
      VkPage.sentText = '';
      if (reading) {
        VkPage.placeField();
        field.focus({preventScroll: true});
      } else if (document.activeElement === field) {
        VkPage.canvas.focus({preventScroll: true});
      }
    },

    listen: function() {
      var canvas = VkPage.canvas;
      // Touch. One finger that moves more than SlopPx drags with the left button from where it
      // came down; over the first LiftPx of the drag the game's pointer rises to VkPage.lift from
      // the finger, so that the finger does not cover the peg it drags. One that lifts before it
      // moved is a left click. The right button is a finger held still for LongPressMs that then
      // lifts without moving, or two fingers that come down together and both lift within PairMs
      // without moving. A finger held that then moves drags; a second finger during a drag is
      // ignored; fingers that move apart (a pinch) give nothing.
      var LongPressMs = 500;
      var PairMs = 300;
      var SlopPx = 8;
      var LiftPx = 48;
      var touches = new Map();
      var hold = document.getElementById('hold');

      function press(button, at, time) {
        VkPage.push([2, at[0], at[1], button, time]);
      }
      function release(button, at, time) {
        VkPage.push([3, at[0], at[1], button, time]);
      }
      function move(at) {
        VkPage.push([1, at[0], at[1], 0, 0]);
      }
      function rightClick(at) {
        function give() {
          var now = performance.now();
          move(at);
          press(2, at, now);
          release(2, at, now);
        }
        if (VkPage.rightEnds) {
          VkPage.askToEnd(give);
        } else {
          give();
        }
      }
      function showTouch(state) {
        VkPage.record().touch = state;
      }

      // A mouse or a pen: its buttons as they are after each event (a second button pressed
      // while one is held comes as a move), each change where it happened.
      var held = 0;
      function buttonsOf(event) {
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

      // Where the game's pointer is for a dragging finger.
      function lifted(touch, event) {
        var travel = Math.hypot(event.clientX - touch.x, event.clientY - touch.y);
        touch.share = Math.max(touch.share, Math.min(1, travel / LiftPx));
        return VkPage.toGame(event.clientX + touch.lift.x * touch.share,
                             event.clientY + touch.lift.y * touch.share);
      }
      function moved(touch, event) {
        return Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > SlopPx;
      }
      // The touch gives nothing any more, nor does the other finger of its pair.
      function drop(touch) {
        clearTimeout(touch.timer);
        touch.state = 'none';
        if (touch.pair) {
          touch.pair.members.forEach(function(member) { member.state = 'none'; });
        }
      }
      function showHold(touch) {
        if (!hold) return;
        hold.hidden = !touch;
        if (touch) {
          hold.style.left = touch.x + 'px';
          hold.style.top = touch.y + 'px';
        }
      }

      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        if (VkPage.readingKeys) {
          document.getElementById('names').focus({preventScroll: true});
        } else {
          canvas.focus({preventScroll: true});
        }
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        if (event.pointerType !== 'touch') {
          follow(event);
          return;
        }
        var at = VkPage.toGame(event.clientX, event.clientY);
        var touch = {state: 'down', start: at, last: at, x: event.clientX, y: event.clientY,
                     timer: 0, share: 0, lift: VkPage.lift, pair: null};
        if (touches.size === 1) {
          // A second finger: with one that has not moved nor been held, two fingers together.
          var first = touches.values().next().value;
          if (first.state === 'down') {
            clearTimeout(first.timer);
            first.state = touch.state = 'pair';
            first.pair = touch.pair = {members: [first, touch], at: performance.now(), lifted: 0};
            showTouch('pair');
          } else {
            // A drag goes on; a finger held, or one of two, gives nothing any more.
            if (first.state !== 'drag') {
              drop(first);
              showHold(null);
            }
            touch.state = 'none';
          }
        } else if (touches.size > 1) {
          touches.forEach(function(other) {
            if (other.state !== 'drag') drop(other);
          });
          touch.state = 'none';
        } else {
          touch.timer = setTimeout(function() {
            if (touch.state !== 'down') return;
            touch.state = 'held';
            showTouch('held');
            showHold(touch);
          }, LongPressMs);
          showTouch('down');
          move(at);
        }
        touches.set(event.pointerId, touch);
      });

      canvas.addEventListener('pointermove', function(event) {
        if (event.pointerType !== 'touch') {
          follow(event);
          return;
        }
        var touch = touches.get(event.pointerId);
        if (!touch) return;
        if (touch.state === 'down' || touch.state === 'held') {
          if (!moved(touch, event)) return;
          // Moved: a drag, even after the finger rested.
          clearTimeout(touch.timer);
          showHold(null);
          touch.state = 'drag';
          showTouch('drag');
          press(1, touch.start, performance.now());
        } else if (touch.state === 'pair') {
          if (moved(touch, event)) drop(touch);
          return;
        }
        if (touch.state !== 'drag') return;
        touch.last = lifted(touch, event);
        move(touch.last);
      });

      function ended(event) {
        if (event.pointerType !== 'touch') {
          follow(event);
          return;
        }
        var touch = touches.get(event.pointerId);
        if (!touch) return;
        touches.delete(event.pointerId);
        clearTimeout(touch.timer);
        var now = performance.now();
        var cancelled = event.type === 'pointercancel';
        if (touches.size === 0) showTouch('');
        if (touch.state === 'down' && !cancelled) {
          press(1, touch.start, now);
          release(1, touch.start, now);
        } else if (touch.state === 'held') {
          showHold(null);
          if (!cancelled) rightClick(touch.start);
        } else if (touch.state === 'drag') {
          // Where the finger was last seen: a touch screen may give the end of a touch no place.
          move(touch.last);
          release(1, touch.last, now);
        } else if (touch.state === 'pair') {
          var pair = touch.pair;
          if (cancelled || now - pair.at > PairMs) {
            drop(touch);
          } else if (++pair.lifted === 2) {
            rightClick(pair.members[0].start);
          }
        }
      }
      canvas.addEventListener('pointerup', ended);
      canvas.addEventListener('pointercancel', ended);
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

      // The user's gestures, wherever they are on the page, start the sound.
      ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function(type) {
        document.addEventListener(type, VkPage.gesture, true);
      });

      canvas.addEventListener('keydown', VkPage.takeKey);
      document.addEventListener('keydown', function(event) {
        if (event.ctrlKey || event.metaKey) return;
        if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
          event.preventDefault();
          if (!event.repeat && VkPage.fullscreenSupported()) VkPage.toggleFullscreen();
        }
      });

      // The names field: keys as on the canvas; a keyboard on the screen gives its text as input,
      // whose new characters go to the game one after the other.
      var field = document.getElementById('names');
      if (field) {
        field.addEventListener('keydown', function(event) {
          if (VkPage.takeKey(event) && event.key === 'Enter') {
            field.value = '';
            VkPage.sentText = '';
          }
        });
        field.addEventListener('input', function(event) {
          var text = field.value;
          var sent = VkPage.sentText;
          var same = 0;
          while (same < sent.length && same < text.length && sent[same] === text[same]) ++same;
          Array.from(text.slice(same)).forEach(function(character) {
            VkPage.pushKey(character, false);
          });
          VkPage.sentText = text;
          if (event.inputType === 'insertLineBreak') {
            VkPage.pushKey('Enter', false);
            field.value = VkPage.sentText = '';
          }
        });
      }

      document.addEventListener('visibilitychange', function() {
        VkPage.setHidden(document.visibilityState === 'hidden');
      });
      window.addEventListener('resize', VkPage.fit);
      document.addEventListener('fullscreenchange', VkPage.fit);
      document.addEventListener('webkitfullscreenchange', VkPage.fit);

      var full = document.getElementById('fullscreen');
      if (full) {
        // Some browsers (those of some phones) cannot show a page fullscreen.
        if (!VkPage.fullscreenSupported()) full.hidden = true;
        full.addEventListener('click', VkPage.toggleFullscreen);
      }
      var mute = document.getElementById('mute');
      if (mute) {
        mute.addEventListener('click', function() {
          // A click that let the sound start does not turn it off at once.
          VkPage.setMuted(!(VkPage.muted || VkPage.heldAtGesture));
        });
      }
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
    VkPage.hidden = document.visibilityState === 'hidden';
    record.hidden = VkPage.hidden;
    VkPage.listen();
    VkPage.showSound();
    VkPage.fit();
    record.mute = function(muted) { VkPage.setMuted(muted); };
    // Whether the speaker is heard now: the sound plays and its gain is up.
    record.audible = function() {
      return !!VkPage.audio && VkPage.audio.state === 'running' && VkPage.gain.gain.value > 0;
    };
  },

  vk_page_visible__deps: ['$VkPage'],
  vk_page_visible: function() {
    return VkPage.hidden ? 0 : 1;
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
    if (!open) return;
    VkPage.fit();
    // The game takes the keys from the start, unless the visitor is on the page's buttons.
    var focused = document.activeElement;
    if (!focused || focused === document.body) VkPage.canvas.focus({preventScroll: true});
  },

  vk_page_tone__deps: ['$VkPage'],
  vk_page_tone: function(hz, music, value, atMs) {
    VkPage.record().tones.push({kind: music ? 'speaker' : 'tone', value: value, hz: hz, at: atMs});
    VkPage.hz = hz;
    VkPage.sound(atMs);
  },

  vk_page_sound_back__deps: ['$VkPage'],
  vk_page_sound_back: function(atMs) {
    if (VkPage.hidden) return;
    VkPage.sound(atMs);
    VkPage.record().soundBack = atMs;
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
    } else if (what === 'hold') {
      record.hold = value;
    } else {
      record.screen = value;
      record.screens.push(value);
      if (record.screens.length === 1) record.firstScreenAt = performance.now();
    }
  },

  vk_page_keys__deps: ['$VkPage'],
  vk_page_keys: function(reading) {
    VkPage.setReadingKeys(!!reading);
  },

  vk_page_right_ends__deps: ['$VkPage'],
  vk_page_right_ends: function(ends) {
    VkPage.rightEnds = !!ends;
    VkPage.record().rightEnds = VkPage.rightEnds;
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
    VkPage.setReadingKeys(false);
    if (VkPage.audio) VkPage.audio.close().catch(function() {});
    VkPage.audio = null;
    var again = document.getElementById('again');
    if (again) again.focus({preventScroll: true});
  },
});
