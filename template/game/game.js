/* Find the differences: reads images.xml and language.xml beside this page, shows the
   pictures of ../res/drawable-mdpi/ and plays the sounds of this folder, through the phone's
   QuarmelHost object when there is one and through the page itself otherwise. */
(function () {
  'use strict';

  var PICTURES = '../res/drawable-mdpi/';
  var LEVEL_FACTORS = [1.5, 1.0, 0.7];   // easy, medium, difficult: share of the round time
  var MIN_ROUND_SECONDS = 20;            // rounds never get shorter than this (before the factor)
  var MISS_PENALTY = 3;                  // seconds lost on a tap that finds nothing
  var TOUCH_SLACK = 6;                   // screen pixels around a difference that still count
  var TICK_MS = 100;
  var NEXT_PAIR_MS = 900;                // the solved pair stays this long
  var SHOW_MISSED_MS = 2200;             // missed differences are shown this long at a time-out
  var TAP_SLOP = 10;                     // screen pixels a finger may move and still tap
  var DOUBLE_TAP_MS = 280;               // a second tap this soon and near zooms instead
  var DOUBLE_TAP_DISTANCE = 30;
  var DOUBLE_TAP_ZOOM = 2.5, MAX_ZOOM = 5;
  var POINTS_PER_DIFFERENCE = 10;        // a round's points: found differences (not hinted)
  var STORE_KEY = 'quarmel.progress';    // plus the seconds left when it is won

  // Texts of language.xml; an empty or missing entry keeps the English default here (packages
  // made before the last three were written have no entry for them).
  var TEXTS = {
    usedTime: 'Used time: $ seconds.', exit: 'Exit', wantExit: 'Are you sure you want to exit game?',
    ok: 'OK', cancel: 'Cancel', success: 'Success', failed: 'Failed', leavenum: '$ left',
    allPlayed: 'All pairs played!', score: 'Score: $', continueRound: 'Continue: round $'
  };
  var CONFIG = {
    adUrl: '', totalTime: 100, reduceTime: 10, imageNumber: 1, imageAddNumber: 2, imageHelpNumber: 2
  };

  var pairs = [];        // the pairs that have differences, in file order
  var level = 0;
  var round = null;      // the round being played, see startRound
  var paused = false;
  var progress = readProgress();
  var timers = [];       // everything pending for the round shown; cleared when it changes

  function $(id) { return document.getElementById(id); }
  function fill(text, number) { return text.split('$').join(String(number)); }
  function show(element, visible) { element.classList.toggle('hidden', !visible); }
  function each(selector, action) { Array.prototype.forEach.call(document.querySelectorAll(selector), action); }

  function later(action, ms) { timers.push(setTimeout(action, ms)); }
  function cancelLater() {
    timers.forEach(clearTimeout);
    timers = [];
  }

  /* ---- Files ---- */

  function load(name, done) {
    var request = new XMLHttpRequest();
    request.onload = function () { done(request.status === 0 || request.status === 200 ? request.responseText : ''); };
    request.onerror = function () { done(''); };
    request.open('GET', name);
    request.send();
  }

  function parse(text) {
    var xml = text ? new DOMParser().parseFromString(text, 'text/xml') : null;
    return xml && !xml.getElementsByTagName('parsererror').length ? xml : null;
  }

  function childText(parent, name) {
    var element = parent && parent.getElementsByTagName(name)[0];
    return element ? element.textContent.trim() : '';
  }

  function readConfig(xml) {
    var config = xml && xml.getElementsByTagName('config')[0];
    Object.keys(CONFIG).forEach(function (key) {
      var value = childText(config, key);
      if (key === 'adUrl') CONFIG.adUrl = value;
      else if (/^-?\d+$/.test(value)) CONFIG[key] = Math.max(0, parseInt(value, 10));
    });
  }

  // The pairs worth playing: a pair without differences could never be solved.
  function readPairs(xml) {
    var list = xml ? xml.getElementsByTagName('pairs') : [];
    return Array.prototype.map.call(list, function (element) {
      var rectangles = element.getElementsByTagName('difference');
      return {
        caption: element.getAttribute('caption') || '',
        pictures: [element.getAttribute('member1') || '', element.getAttribute('member2') || ''],
        differences: Array.prototype.map.call(rectangles, function (d) {
          return ['left', 'top', 'width', 'height'].map(function (a) { return Math.abs(Number(d.getAttribute(a)) || 0); });
        })
      };
    }).filter(function (pair) { return pair.differences.length > 0; });
  }

  function readTexts(xml) {
    Object.keys(TEXTS).forEach(function (key) {
      var value = childText(xml && xml.documentElement, key);
      if (value) TEXTS[key] = value;
    });
  }

  /* ---- Progress: per level the round to continue with and the points of the rounds won ---- */

  function readProgress() {
    var fresh = { rounds: [0, 0, 0], points: [[], [], []] };
    try {
      var stored = JSON.parse(window.localStorage.getItem(STORE_KEY));
      var valid = stored && [0, 1, 2].every(function (l) {
        return Number.isInteger(stored.rounds[l]) && stored.rounds[l] >= 0 && Array.isArray(stored.points[l]) &&
               stored.points[l].every(function (p) { return p === null || (typeof p === 'number' && p >= 0); });
      });
      return valid ? stored : fresh;
    } catch (e) {
      return fresh;
    }
  }

  function saveProgress() {
    try { window.localStorage.setItem(STORE_KEY, JSON.stringify(progress)); } catch (e) { /* not kept */ }
  }

  function score() {
    return progress.points[level].reduce(function (sum, p) { return sum + (p || 0); }, 0);
  }

  /* ---- Sounds ---- */

  var sound = (function () {
    var host = window.QuarmelHost;
    if (host) {
      return {
        music: function (name) { host.playMusic(name); },
        stop: function () { host.stopMusic(); },
        effect: function (name) { host.playSound(name); },
        pause: function () {}, resume: function () {}
      };
    }
    var music = null, musicName = '', effect = null, blocked = false;
    function start(audio) {
      var playing = audio.play();
      if (playing && playing.catch) playing.catch(function () { blocked = true; });
    }
    // Browsers play sound only after the first touch; the music starts then.
    document.addEventListener('pointerdown', function () {
      if (blocked && music && !paused) { blocked = false; start(music); }
    }, true);
    return {
      music: function (name) {
        if (musicName === name && music) return;
        if (music) music.pause();
        music = new Audio(name); music.loop = true; musicName = name;
        if (!paused) start(music);
      },
      stop: function () { if (music) music.pause(); music = null; musicName = ''; },
      effect: function (name) { if (effect) effect.pause(); effect = new Audio(name); start(effect); },
      pause: function () { if (music) music.pause(); },
      resume: function () { if (music) start(music); }
    };
  })();

  /* ---- Pictures and buttons ---- */

  function pictureUrl(name) { return PICTURES + name; }

  function setPicture(img, name) { img.src = pictureUrl(name); }

  function initPictures() {
    each('[data-picture]', function (img) {
      setPicture(img, img.getAttribute('data-picture'));
      ['data-selected', 'data-pressed'].forEach(function (attribute) {
        if (img.hasAttribute(attribute)) new Image().src = pictureUrl(img.getAttribute(attribute));
      });
    });
  }

  // A picture button: shows its pressed picture while held and acts when released on it.
  function button(img, action) {
    var pressed = img.getAttribute('data-pressed');
    function release() {
      img.classList.remove('down');
      if (pressed) setPicture(img, img.getAttribute('data-picture'));
    }
    img.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      img.classList.add('down');
      if (pressed) setPicture(img, pressed);
    });
    img.addEventListener('pointerleave', release);
    img.addEventListener('pointercancel', release);
    img.addEventListener('pointerup', function (event) { event.preventDefault(); release(); action(); });
  }

  /* ---- Screens ---- */

  function showWelcome() {
    stopClock();
    cancelLater();
    round = null;
    show($('game'), false);
    show($('result'), false);
    show($('welcome'), true);
    showContinue();
    sound.music('bg.ogg');
  }

  function selectLevel(chosen) {
    level = chosen;
    each('.level', function (img) {
      var selected = Number(img.getAttribute('data-level')) === level;
      setPicture(img, img.getAttribute(selected ? 'data-selected' : 'data-picture'));
    });
    showContinue();
  }

  // The welcome screen offers the round the player reached on the chosen level.
  function showContinue() {
    var reached = progress.rounds[level];
    var offered = reached > 0 && reached < roundCount();
    $('continue').textContent = fill(TEXTS.continueRound, reached + 1);
    show($('continue'), offered);
  }

  function showAdBars() {
    each('.adbar', function (img) {
      show(img, CONFIG.adUrl !== '');
      button(img, function () {
        if (window.QuarmelHost) window.QuarmelHost.openUrl(CONFIG.adUrl);
        else window.open(CONFIG.adUrl, '_blank');
      });
    });
  }

  /* ---- Rounds ---- */

  // Round r (from 0) has imageNumber pairs, each next one imageAddNumber more, taken in file
  // order from where the round before stopped; the last round takes what is left.
  function roundSize(r) { return Math.max(1, CONFIG.imageNumber + r * CONFIG.imageAddNumber); }

  function roundStart(r) {
    var first = 0;
    for (var k = 0; k < r && first < pairs.length; k++) first += roundSize(k);
    return first;
  }

  function roundCount() {
    var count = 0;
    while (roundStart(count) < pairs.length) count++;
    return count;
  }

  function roundSeconds(r) {
    var base = Math.max(MIN_ROUND_SECONDS, CONFIG.totalTime - r * CONFIG.reduceTime);
    return Math.round(base * LEVEL_FACTORS[level]);
  }

  function newGame() {
    progress.rounds[level] = 0;
    progress.points[level] = [];
    startRound(0);
  }

  function startRound(r) {
    var first = roundStart(r);
    round = {
      number: r, pairs: pairs.slice(first, first + roundSize(r)), index: 0, found: [], state: 'loading',
      seconds: roundSeconds(r), used: 0, hints: CONFIG.imageHelpNumber, alarmed: false, tapped: 0
    };
    progress.rounds[level] = r;
    saveProgress();
    show($('welcome'), false);
    show($('result'), false);
    show($('game'), true);
    sound.music('back2new.ogg');
    showPair();
    startClock();
  }

  function currentPair() { return round.pairs[round.index]; }

  function playing() { return round && round.state === 'playing' && !paused; }

  /* ---- Pairs ---- */

  var pairToken = 0;   // counts the pairs shown: a late event of an earlier pair is ignored
  var base = { scale: 1, width: 0, height: 0 };   // the pictures' common scale and the larger size
  var zoom = { factor: 1, x: 0, y: 0 };           // on top of it, the same for both pictures

  function frames() { return [$('picture1'), $('picture2')].map(function (box) { return box.querySelector('.frame'); }); }

  // Everything the pair before left on screen goes before anything of the next is drawn.
  function clearPictures() {
    cancelLater();
    gesture.reset();
    zoom = { factor: 1, x: 0, y: 0 };
    frames().forEach(function (frame) {
      frame.classList.remove('solved');
      frame.querySelector('.marks').textContent = '';
      Array.prototype.forEach.call(frame.querySelectorAll('.miss'), function (cross) { cross.remove(); });
    });
  }

  function showPair() {
    var pair = currentPair();
    var token = ++pairToken;
    clearPictures();
    round.found = pair.differences.map(function () { return false; });
    round.state = 'loading';
    $('pictures').classList.add('loading');
    updateStatus();
    var images = [new Image(), new Image()];
    var waiting = images.length;
    images.forEach(function (img, side) {
      img.onload = img.onerror = function () {
        if (--waiting || token !== pairToken) return;
        if (images.every(function (i) { return i.naturalWidth > 0; })) putPictures(images);
        else pairDone(false);
      };
      img.alt = '';
      img.src = encodeURIComponent(pair.pictures[side]);
    });
    var next = round.pairs[round.index + 1];
    if (next) next.pictures.forEach(function (name) { new Image().src = encodeURIComponent(name); });
  }

  function putPictures(images) {
    frames().forEach(function (frame, side) {
      var view = frame.querySelector('.view');
      view.replaceChild(images[side], view.querySelector('img'));
    });
    base.width = Math.max(images[0].naturalWidth, images[1].naturalWidth);
    base.height = Math.max(images[0].naturalHeight, images[1].naturalHeight);
    round.state = 'playing';
    layoutPictures();
    $('pictures').classList.remove('loading');
  }

  // Both pictures at one scale, the larger size fitting its half; aligned at their top left
  // corners so that the same picture pixel sits at the same place on both. A zoomed view keeps
  // showing the same part when the screen turns.
  function layoutPictures() {
    if (!round || !base.width) return;
    var box = $('picture1');
    var scale = arrangePictures();
    zoom.x *= scale / base.scale;
    zoom.y *= scale / base.scale;
    base.scale = scale;
    var left = (box.clientWidth - base.width * base.scale) / 2;
    var top = (box.clientHeight - base.height * base.scale) / 2;
    frames().forEach(function (frame) {
      var img = frame.querySelector('img');
      frame.style.left = left + 'px';
      frame.style.top = top + 'px';
      frame.style.width = img.naturalWidth * base.scale + 'px';
      frame.style.height = img.naturalHeight * base.scale + 'px';
      Array.prototype.forEach.call(frame.querySelectorAll('.mark'), placeMark);
    });
    applyZoom();
  }

  // Side by side on a wide screen, one above the other on a tall one, unless the other way
  // shows the pictures clearly larger (tall pictures on a tall screen). Returns the scale.
  function arrangePictures() {
    var pictures = $('pictures'), box = $('picture1');
    var wide = window.innerWidth > window.innerHeight;
    var fit = function (row) {
      pictures.classList.toggle('row', row);
      pictures.classList.toggle('column', !row);
      return Math.min(box.clientWidth / base.width, box.clientHeight / base.height);
    };
    var usual = fit(wide), other = fit(!wide);
    return other > usual * 1.1 ? other : fit(wide);
  }

  function placeMark(mark) {
    var d = mark.rectangle, s = base.scale;
    mark.style.left = (d[0] + d[2] / 2) * s + 'px';
    mark.style.top = (d[1] + d[3] / 2) * s + 'px';
    mark.style.width = Math.max(32, d[2] * s + 14) + 'px';
    mark.style.height = Math.max(32, d[3] * s + 14) + 'px';
  }

  function addMarks(index, className) {
    frames().forEach(function (frame) {
      var mark = document.createElement('img');
      mark.className = className;
      mark.setAttribute('data-index', index);
      mark.rectangle = currentPair().differences[index];
      mark.alt = '';
      mark.src = pictureUrl('circle.png');
      frame.querySelector('.marks').appendChild(mark);
      placeMark(mark);
    });
  }

  function markFound(index, hinted) {
    round.found[index] = true;
    if (!hinted) round.tapped++;
    addMarks(index, 'mark' + (hinted ? ' hinted' : ''));
    updateStatus();
    if (round.found.every(Boolean)) pairDone(true);
  }

  function area(d) { return d[2] * d[3]; }

  function inside(d, x, y, slack) {
    return x >= d[0] - slack && x <= d[0] + d[2] + slack && y >= d[1] - slack && y <= d[1] + d[3] + slack;
  }

  // The smallest difference at the point (in picture pixels) that passes the test, or -1.
  function smallestAt(x, y, slack, test) {
    var best = -1;
    currentPair().differences.forEach(function (d, index) {
      if (test(index) && inside(d, x, y, slack) && (best < 0 || area(d) < area(currentPair().differences[best]))) best = index;
    });
    return best;
  }

  // A guess at picture pixel (x, y); frameX, frameY place the cross of a miss.
  function guess(frame, x, y, frameX, frameY) {
    if (!playing()) return;
    var slack = TOUCH_SLACK / (base.scale * zoom.factor);
    var open = function (index) { return !round.found[index]; };
    var hit = smallestAt(x, y, 0, open);
    if (hit < 0) hit = smallestAt(x, y, slack, open);
    if (hit >= 0) markFound(hit, false);
    else if (smallestAt(x, y, slack, function (index) { return round.found[index]; }) < 0) miss(frame, frameX, frameY);
  }

  function miss(frame, x, y) {
    var cross = document.createElement('div');
    cross.className = 'miss';
    cross.textContent = '\u2716';
    cross.style.left = x + 'px';
    cross.style.top = y + 'px';
    frame.appendChild(cross);
    later(function () { cross.remove(); }, 700);
    round.used = Math.min(round.seconds, round.used + MISS_PENALTY);
    updateClock();
  }

  function hint() {
    if (!playing() || round.hints <= 0) return;
    var index = round.found.indexOf(false);
    if (index < 0) return;
    round.hints--;
    showRectangle(currentPair().differences[index]);
    markFound(index, true);
  }

  function pairDone(solved) {
    round.state = 'solved';
    if (solved) frames().forEach(function (frame) { frame.classList.add('solved'); });
    if (round.index + 1 >= round.pairs.length) {
      finishRound(true);
      return;
    }
    later(function () {
      round.index++;
      showPair();
    }, solved ? NEXT_PAIR_MS : 0);
  }

  function leftToFind() {
    var left = round.found.filter(function (f) { return !f; }).length;
    for (var n = round.index + 1; n < round.pairs.length; n++) left += round.pairs[n].differences.length;
    return left;
  }

  function finishRound(won) {
    var last = won && round.number + 1 >= roundCount();
    round.state = 'over';
    stopClock();
    sound.stop();
    sound.effect(won ? 'win.ogg' : 'lose.ogg');
    if (won) {
      var points = round.tapped * POINTS_PER_DIFFERENCE + Math.round(Math.max(0, round.seconds - round.used));
      progress.points[level][round.number] = Math.max(progress.points[level][round.number] || 0, points);
      progress.rounds[level] = last ? 0 : round.number + 1;
      saveProgress();
    }
    $('result-title').textContent = last ? TEXTS.allPlayed : won ? TEXTS.success : TEXTS.failed;
    $('result-line').textContent = won ? fill(TEXTS.usedTime, Math.round(round.used)) : fill(TEXTS.leavenum, leftToFind());
    $('result-score').textContent = fill(TEXTS.score, score());
    show($('result-score'), won);
    show($('next'), won && !last);
    show($('replay'), !last);
    if (!won) showMissed();
    later(function () {
      show($('result'), true);
      fitText($('result-title'));
    }, won ? 700 : SHOW_MISSED_MS);
  }

  // Shrinks the text of element until it fits the element's box.
  function fitText(element) {
    element.style.fontSize = '';
    var size = parseFloat(getComputedStyle(element).fontSize);
    while (size > 9 && (element.scrollHeight > element.clientHeight + 1 || element.scrollWidth > element.clientWidth + 1)) {
      size *= 0.9;
      element.style.fontSize = size + 'px';
    }
  }

  // At a time-out the player sees on both pictures what was left to find.
  function showMissed() {
    gesture.reset();
    zoom = { factor: 1, x: 0, y: 0 };
    applyZoom();
    round.found.forEach(function (found, index) { if (!found) addMarks(index, 'mark missed'); });
  }

  function updateStatus() {
    $('roundnumber').textContent = '\u2605 ' + (round.number + 1);
    $('caption').textContent = currentPair().caption;
    $('pairnumber').textContent = (round.index + 1) + ' / ' + round.pairs.length;
    var dots = $('dots');
    dots.textContent = '';
    round.found.forEach(function (found) {
      var dot = document.createElement('span');
      if (found) dot.className = 'found';
      dots.appendChild(dot);
    });
    $('hints').textContent = String(round.hints);
    $('find').classList.toggle('spent', round.hints <= 0);
  }

  /* ---- Zoom and pan: pinch or double-tap, both pictures together ---- */

  function applyZoom() {
    var z = zoom.factor = Math.min(MAX_ZOOM, Math.max(1, zoom.factor));
    var width = base.width * base.scale, height = base.height * base.scale;
    zoom.x = Math.min(0, Math.max(width * (1 - z), zoom.x));
    zoom.y = Math.min(0, Math.max(height * (1 - z), zoom.y));
    var transform = z === 1 ? '' : 'translate(' + zoom.x + 'px,' + zoom.y + 'px) scale(' + z + ')';
    frames().forEach(function (frame) { frame.querySelector('.view').style.transform = transform; });
    $('pictures').classList.toggle('zoomed', z > 1);
  }

  // Zooms to factor keeping the point (x, y) of the frame where it is.
  function zoomAt(factor, x, y) {
    var old = zoom.factor;
    zoom.factor = Math.min(MAX_ZOOM, Math.max(1, factor));
    zoom.x = x - (x - zoom.x) * zoom.factor / old;
    zoom.y = y - (y - zoom.y) * zoom.factor / old;
    applyZoom();
  }

  // Pans so that the difference d (picture pixels) is in view when zoomed in.
  function showRectangle(d) {
    if (zoom.factor === 1) return;
    var box = frames()[0].getBoundingClientRect();
    zoom.x = box.width / 2 - (d[0] + d[2] / 2) * base.scale * zoom.factor;
    zoom.y = box.height / 2 - (d[1] + d[3] / 2) * base.scale * zoom.factor;
    applyZoom();
  }

  var gesture = {
    pointers: {}, count: 0, frame: null, startX: 0, startY: 0, moved: false, multi: false, lastTap: null,
    reset: function () {
      this.pointers = {}; this.count = 0; this.frame = null; this.lastTap = null;
    }
  };

  function distance(a, b) { return Math.hypot(a.x - b.x, a.y - b.y); }

  function pointerDown(event) {
    var frame = event.target.closest && event.target.closest('.frame');
    if (!gesture.count) {
      if (!frame || !playing()) return;
      gesture.frame = frame;
      gesture.startX = event.clientX; gesture.startY = event.clientY;
      gesture.moved = false; gesture.multi = false;
    } else {
      gesture.multi = true;
    }
    event.preventDefault();
    if (!gesture.pointers[event.pointerId]) gesture.count++;
    gesture.pointers[event.pointerId] = { x: event.clientX, y: event.clientY };
    try { $('pictures').setPointerCapture(event.pointerId); } catch (e) { /* a pointer without capture */ }
  }

  function pointerMove(event) {
    var previous = gesture.pointers[event.pointerId];
    if (!previous) return;
    var now = { x: event.clientX, y: event.clientY };
    var ids = Object.keys(gesture.pointers);
    var box = gesture.frame.getBoundingClientRect();
    if (distance(now, { x: gesture.startX, y: gesture.startY }) > TAP_SLOP) gesture.moved = true;
    if (ids.length >= 2) {
      var other = gesture.pointers[ids[0] === String(event.pointerId) ? ids[1] : ids[0]];
      var before = distance(previous, other), after = distance(now, other);
      var midX = (now.x + other.x) / 2 - box.left, midY = (now.y + other.y) / 2 - box.top;
      zoom.x += (now.x - previous.x) / 2;
      zoom.y += (now.y - previous.y) / 2;
      if (before > 0) zoomAt(zoom.factor * after / before, midX, midY);
      else applyZoom();
    } else if (gesture.moved) {
      zoom.x += now.x - previous.x;
      zoom.y += now.y - previous.y;
      applyZoom();
    }
    gesture.pointers[event.pointerId] = now;
  }

  function pointerUp(event, cancelled) {
    if (!gesture.pointers[event.pointerId]) return;
    delete gesture.pointers[event.pointerId];
    if (--gesture.count > 0) return;
    if (!cancelled && !gesture.moved && !gesture.multi) tapped(gesture.frame, event.clientX, event.clientY);
    gesture.frame = null;
  }

  // A tap: zooms when it is the second of a double tap, else becomes a guess once no second
  // tap can follow. The picture pixel is taken now, at the zoom the player saw.
  function tapped(frame, clientX, clientY) {
    var now = performance.now(), last = gesture.lastTap;
    var box = frame.getBoundingClientRect();
    var frameX = clientX - box.left, frameY = clientY - box.top;
    if (last && now - last.time < DOUBLE_TAP_MS && distance(last, { x: clientX, y: clientY }) < DOUBLE_TAP_DISTANCE) {
      clearTimeout(last.timer);
      gesture.lastTap = null;
      zoomAt(zoom.factor > 1 ? 1 : DOUBLE_TAP_ZOOM, frameX, frameY);
      return;
    }
    var x = (frameX - zoom.x) / zoom.factor / base.scale, y = (frameY - zoom.y) / zoom.factor / base.scale;
    var token = pairToken;
    var tap = { time: now, x: clientX, y: clientY };
    tap.timer = setTimeout(function () {
      if (gesture.lastTap === tap) gesture.lastTap = null;
      if (token === pairToken) guess(frame, x, y, frameX, frameY);
    }, DOUBLE_TAP_MS);
    timers.push(tap.timer);
    gesture.lastTap = tap;
  }

  /* ---- Clock ---- */

  var clock = null, lastTick = 0;

  function startClock() {
    stopClock();
    lastTick = performance.now();
    clock = setInterval(tick, TICK_MS);
    updateClock();
  }

  function stopClock() {
    if (clock) clearInterval(clock);
    clock = null;
  }

  // Time runs while the player can look for differences.
  function tick() {
    var now = performance.now();
    if (playing()) round.used += Math.min(1, (now - lastTick) / 1000);
    lastTick = now;
    updateClock();
  }

  function updateClock() {
    if (!round || round.state === 'over') return;
    var left = Math.max(0, round.seconds - round.used);
    $('timefill').style.clipPath = 'inset(0 ' + (100 - 100 * left / round.seconds) + '% 0 0)';
    $('seconds').textContent = String(Math.ceil(left));
    var short = left <= Math.min(10, round.seconds / 4);
    $('timebar').classList.toggle('short', short && left > 0);
    if (short && !round.alarmed) {
      round.alarmed = true;
      sound.effect('alarm.ogg');
    }
    if (left <= 0) finishRound(false);
  }

  /* ---- Exit question, back key, pausing ---- */

  function askExit() {
    $('question-title').textContent = TEXTS.exit;
    $('question-text').textContent = TEXTS.wantExit;
    $('question-ok').textContent = TEXTS.ok;
    $('question-cancel').textContent = TEXTS.cancel;
    show($('question'), true);
    pause();
  }

  function closeQuestion() {
    show($('question'), false);
    resume();
  }

  function leave() {
    show($('question'), false);
    paused = false;
    if (window.QuarmelHost) window.QuarmelHost.exit();
    else showWelcome();
  }

  function pause() {
    paused = true;
    gesture.reset();
    sound.pause();
  }

  function resume() {
    if (!$('question').classList.contains('hidden') || document.hidden) return;
    paused = false;
    lastTick = performance.now();
    sound.resume();
  }

  window.quarmelBack = function () {
    if (!$('question').classList.contains('hidden')) closeQuestion();
    else askExit();
  };
  window.quarmelPause = pause;
  window.quarmelResume = resume;
  document.addEventListener('visibilitychange', function () { if (document.hidden) pause(); else resume(); });
  window.addEventListener('keydown', function (event) { if (event.key === 'Escape') window.quarmelBack(); });

  /* ---- Start ---- */

  function wire() {
    each('.level', function (img) {
      button(img, function () { selectLevel(Number(img.getAttribute('data-level'))); });
    });
    button($('play'), function () { if (pairs.length) newGame(); });
    $('continue').addEventListener('click', function () { startRound(progress.rounds[level]); });
    button($('find'), hint);
    button($('quit'), showWelcome);
    button($('replay'), function () { startRound(round.number); });
    button($('next'), function () { startRound(round.number + 1); });
    $('question-ok').addEventListener('click', leave);
    $('question-cancel').addEventListener('click', closeQuestion);
    var pictures = $('pictures');
    pictures.addEventListener('pointerdown', pointerDown);
    pictures.addEventListener('pointermove', pointerMove);
    pictures.addEventListener('pointerup', function (event) { pointerUp(event, false); });
    pictures.addEventListener('pointercancel', function (event) { pointerUp(event, true); });
    window.addEventListener('resize', function () {
      layoutPictures();
      fitText($('result-title'));
    });
  }

  initPictures();
  wire();
  selectLevel(0);
  load('language.xml', function (languageText) {
    readTexts(parse(languageText));
    load('images.xml', function (imagesText) {
      var xml = parse(imagesText);
      readConfig(xml);
      pairs = readPairs(xml);
      showAdBars();
      $('play').classList.toggle('spent', !pairs.length);
      showWelcome();
      document.body.setAttribute('data-ready', 'true');
    });
  });
})();
