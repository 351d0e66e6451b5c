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

  var TEXTS = {
    usedTime: 'Used time: $ seconds.', exit: 'Exit', wantExit: 'Are you sure you want to exit game?',
    ok: 'OK', cancel: 'Cancel', success: 'Success', failed: 'Failed', leavenum: '$ left'
  };
  var CONFIG = {
    adUrl: '', totalTime: 100, reduceTime: 10, imageNumber: 1, imageAddNumber: 2, imageHelpNumber: 2
  };

  var pairs = [];
  var level = 0;
  var round = null;      // the round being played, see startRound
  var paused = false;

  function $(id) { return document.getElementById(id); }
  function fill(text, number) { return text.split('$').join(String(number)); }
  function show(element, visible) { element.classList.toggle('hidden', !visible); }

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

  function readPairs(xml) {
    var list = xml ? xml.getElementsByTagName('pairs') : [];
    return Array.prototype.map.call(list, function (element) {
      var rectangles = element.getElementsByTagName('difference');
      return {
        caption: element.getAttribute('caption') || '',
        pictures: [element.getAttribute('member1') || '', element.getAttribute('member2') || ''],
        differences: Array.prototype.map.call(rectangles, function (d) {
          return ['left', 'top', 'width', 'height'].map(function (a) { return Number(d.getAttribute(a)) || 0; });
        })
      };
    });
  }

  function readTexts(xml) {
    Object.keys(TEXTS).forEach(function (key) {
      var value = childText(xml && xml.documentElement, key);
      if (value) TEXTS[key] = value;
    });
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
    Array.prototype.forEach.call(document.querySelectorAll('[data-picture]'), function (img) {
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
    round = null;
    show($('game'), false);
    show($('result'), false);
    show($('welcome'), true);
    sound.music('bg.ogg');
  }

  function selectLevel(chosen) {
    level = chosen;
    Array.prototype.forEach.call(document.querySelectorAll('.level'), function (img) {
      var selected = Number(img.getAttribute('data-level')) === level;
      setPicture(img, img.getAttribute(selected ? 'data-selected' : 'data-picture'));
    });
  }

  function showAdBars() {
    Array.prototype.forEach.call(document.querySelectorAll('.adbar'), function (img) {
      show(img, CONFIG.adUrl !== '');
      button(img, function () {
        if (window.QuarmelHost) window.QuarmelHost.openUrl(CONFIG.adUrl);
        else window.open(CONFIG.adUrl, '_blank');
      });
    });
  }

  /* ---- Rounds ---- */

  // Pairs of round number r (from 0): the first round has imageNumber pairs, each next one
  // imageAddNumber more, taken in file order from where the round before stopped, wrapping round.
  function roundPairs(r) {
    var first = 0;
    var count = function (k) { return Math.max(1, CONFIG.imageNumber + k * CONFIG.imageAddNumber); };
    for (var k = 0; k < r; k++) first += count(k);
    var list = [];
    for (var n = 0; n < count(r); n++) list.push(pairs[(first + n) % pairs.length]);
    return list;
  }

  function roundSeconds(r) {
    var base = Math.max(MIN_ROUND_SECONDS, CONFIG.totalTime - r * CONFIG.reduceTime);
    return Math.round(base * LEVEL_FACTORS[level]);
  }

  function startRound(r) {
    round = {
      number: r, pairs: roundPairs(r), index: 0, found: [],
      seconds: roundSeconds(r), used: 0, hints: CONFIG.imageHelpNumber, alarmed: false, over: false
    };
    show($('welcome'), false);
    show($('result'), false);
    show($('game'), true);
    sound.music('back2new.ogg');
    showPair();
    startClock();
  }

  function currentPair() { return round.pairs[round.index]; }

  function showPair() {
    var pair = currentPair();
    round.found = pair.differences.map(function () { return false; });
    [0, 1].forEach(function (side) {
      var frame = $('picture' + (side + 1)).querySelector('.frame');
      frame.classList.remove('solved');
      frame.querySelector('.marks').innerHTML = '';
      var img = frame.querySelector('img');
      img.onload = layoutPictures;
      img.src = encodeURIComponent(pair.pictures[side]);
      if (img.complete) layoutPictures();
    });
    var next = round.pairs[round.index + 1];
    if (next) next.pictures.forEach(function (name) { new Image().src = encodeURIComponent(name); });
    updateStatus();
    if (!pair.differences.length) setTimeout(pairSolved, 600);
  }

  // Each picture is scaled to fit its half of the screen, keeping its shape.
  function layoutPictures() {
    [1, 2].forEach(function (side) {
      var box = $('picture' + side);
      var frame = box.querySelector('.frame');
      var img = frame.querySelector('img');
      if (!img.naturalWidth) return;
      var scale = Math.min(box.clientWidth / img.naturalWidth, box.clientHeight / img.naturalHeight);
      var width = img.naturalWidth * scale, height = img.naturalHeight * scale;
      frame.style.width = width + 'px';
      frame.style.height = height + 'px';
      frame.style.left = (box.clientWidth - width) / 2 + 'px';
      frame.style.top = (box.clientHeight - height) / 2 + 'px';
      frame.scale = scale;
      Array.prototype.forEach.call(frame.querySelectorAll('.mark'), placeMark);
    });
  }

  function placeMark(mark) {
    var frame = mark.parentNode.parentNode;
    var d = currentPair().differences[Number(mark.getAttribute('data-index'))];
    var s = frame.scale || 1;
    mark.style.left = (d[0] + d[2] / 2) * s + 'px';
    mark.style.top = (d[1] + d[3] / 2) * s + 'px';
    mark.style.width = Math.max(32, d[2] * s + 14) + 'px';
    mark.style.height = Math.max(32, d[3] * s + 14) + 'px';
  }

  function markFound(index, hinted) {
    round.found[index] = true;
    [1, 2].forEach(function (side) {
      var mark = document.createElement('img');
      mark.className = 'mark' + (hinted ? ' hinted' : '');
      mark.setAttribute('data-index', index);
      mark.src = pictureUrl('circle.png');
      $('picture' + side).querySelector('.marks').appendChild(mark);
      placeMark(mark);
    });
    updateStatus();
    if (round.found.every(Boolean)) pairSolved();
  }

  function tap(event) {
    if (!round || round.over || paused) return;
    var frame = event.currentTarget;
    var bounds = frame.getBoundingClientRect();
    var s = frame.scale || 1;
    var x = (event.clientX - bounds.left) / s, y = (event.clientY - bounds.top) / s;
    var slack = TOUCH_SLACK / s;
    var hit = currentPair().differences.findIndex(function (d, index) {
      return !round.found[index] && x >= d[0] - slack && x <= d[0] + d[2] + slack &&
             y >= d[1] - slack && y <= d[1] + d[3] + slack;
    });
    if (hit >= 0) markFound(hit, false);
    else if (!currentPair().differences.some(function (d, i) {
      return round.found[i] && x >= d[0] && x <= d[0] + d[2] && y >= d[1] && y <= d[1] + d[3];
    })) miss(frame, event.clientX - bounds.left, event.clientY - bounds.top);
  }

  function miss(frame, x, y) {
    var cross = document.createElement('div');
    cross.className = 'miss';
    cross.textContent = '\u2716';
    cross.style.left = x + 'px';
    cross.style.top = y + 'px';
    frame.querySelector('.marks').appendChild(cross);
    setTimeout(function () { cross.remove(); }, 700);
    round.used = Math.min(round.seconds, round.used + MISS_PENALTY);
    updateClock();
  }

  function hint() {
    if (!round || round.over || paused || round.hints <= 0) return;
    var index = round.found.indexOf(false);
    if (index < 0) return;
    round.hints--;
    markFound(index, true);
  }

  function pairSolved() {
    if (!round || round.over) return;
    var solvedRound = round;
    Array.prototype.forEach.call(document.querySelectorAll('.frame'), function (frame) {
      frame.classList.add('solved');
    });
    if (round.index + 1 >= round.pairs.length) {
      finishRound(true);
      return;
    }
    setTimeout(function () {
      if (round !== solvedRound || round.over) return;
      round.index++;
      showPair();
    }, 900);
  }

  function leftToFind() {
    var left = round.found.filter(function (f) { return !f; }).length;
    for (var n = round.index + 1; n < round.pairs.length; n++) left += round.pairs[n].differences.length;
    return left;
  }

  function finishRound(won) {
    round.over = true;
    stopClock();
    sound.stop();
    sound.effect(won ? 'win.ogg' : 'lose.ogg');
    $('result-title').textContent = won ? TEXTS.success : TEXTS.failed;
    $('result-line').textContent = won ? fill(TEXTS.usedTime, Math.round(round.used))
                                       : fill(TEXTS.leavenum, leftToFind());
    show($('next'), won);
    setTimeout(function () { show($('result'), true); }, won ? 700 : 300);
  }

  function updateStatus() {
    $('roundnumber').textContent = '\u2605 ' + (round.number + 1);
    $('pairnumber').textContent = (round.index + 1) + ' / ' + round.pairs.length;
    $('dots').innerHTML = round.found.map(function (f) { return '<span' + (f ? ' class="found"' : '') + '></span>'; }).join('');
    $('hints').textContent = String(round.hints);
    $('find').classList.toggle('spent', round.hints <= 0);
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

  function tick() {
    var now = performance.now();
    if (!paused && round && !round.over) round.used += Math.min(1, (now - lastTick) / 1000);
    lastTick = now;
    updateClock();
  }

  function updateClock() {
    if (!round || round.over) return;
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
    Array.prototype.forEach.call(document.querySelectorAll('.level'), function (img) {
      button(img, function () { selectLevel(Number(img.getAttribute('data-level'))); });
    });
    button($('play'), function () { if (pairs.length) startRound(0); });
    button($('find'), hint);
    button($('quit'), showWelcome);
    button($('replay'), function () { startRound(round.number); });
    button($('next'), function () { startRound(round.number + 1); });
    $('question-ok').addEventListener('click', leave);
    $('question-cancel').addEventListener('click', closeQuestion);
    Array.prototype.forEach.call(document.querySelectorAll('.frame'), function (frame) {
      frame.addEventListener('pointerdown', tap);
    });
    window.addEventListener('resize', layoutPictures);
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
