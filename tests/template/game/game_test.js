/* Plays the game through its screen as a player would: taps, waits and reads what is shown, and
   sends its log (a line per failed check or step, ending with DONE) to the page around it. window.TEST, written by the
   test program, holds the project (pairs with their rectangles, the rounds they make) and the
   scenario: "play" wins every round to the end, "features" tries everything else, "designer" shows
   the designer's screens and changes the look, "web" plays without a host from a web server,
   then again with the server gone.
   With #shot=NAME in the address the player stops at that screen for a screenshot. */
(function () {
  'use strict';
  var TEST = window.TEST;
  var log = [];
  function write(line) {
    log.push(line);
    sessionStorage.setItem('testLog', JSON.stringify(log));
    window.parent.postMessage(log.join('\n'), '*');
  }
  function check(name, ok, detail) {
    if (!ok) write('FAIL ' + name + ': ' + detail);
    return ok;
  }
  function finish() { write('DONE'); }
  function $(id) { return document.getElementById(id); }
  function shown(element) { return element.getClientRects().length > 0; }
  function visible(id) { return shown($(id)); }
  function called(call) { return hostCalls.indexOf(call) >= 0; }
  function sleep(ms) {
    if (TEST.scenario !== 'web') return new Promise(function (done) { setTimeout(done, ms); });
    return hostTime(ms);
  }
  // A web game's host answers in real time while the browser's time is virtual: a wait gives
  // the host real time too, asking it something every virtual 10 ms from the frame around the
  // game (outside the game's folder, so that no worker of the game sees it).
  async function hostTime(ms) {
    for (var t = 0; t < ms; t += 10) {
      await window.parent.fetch('/not-a-game-file', { cache: 'no-store' }).catch(function () {});
      await new Promise(function (done) { setTimeout(done, 10); });
    }
  }
  // What promise gives, waited for in host time: what the game's worker answers is no network
  // request of the page, and virtual time would run out meanwhile.
  async function settled(promise) {
    var outcome = null;
    promise.then(function (value) { outcome = { value: value }; }, function (error) { outcome = { error: error }; });
    while (!outcome) await hostTime(10);
    if (outcome.error) throw outcome.error;
    return outcome.value;
  }
  async function shot(name) {
    if (location.hash !== '#shot=' + name) return;
    window.quarmelPause();
    window.setTimeout = function () {};   // the screen stays as it is
    await new Promise(function () {});
  }

  /* ---- The player's hand ---- */

  var nextPointer = 10;
  function pointer(element, type, x, y, id) {
    element.dispatchEvent(new PointerEvent(type, {
      bubbles: true, cancelable: true, clientX: x, clientY: y, pointerId: id, pointerType: 'touch', isPrimary: true
    }));
  }
  function centre(element) {
    var r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }
  function press(element) {
    var c = centre(element), id = nextPointer++;
    pointer(element, 'pointerdown', c.x, c.y, id);
    pointer(element, 'pointerup', c.x, c.y, id);
  }
  // The screen point of picture pixel (x, y) on side 1 or 2, at the zoom shown.
  function screenPoint(side, x, y) {
    var view = $('picture' + side).querySelector('.view');
    var img = view.querySelector('img');
    var r = view.getBoundingClientRect();
    return { x: r.left + x * r.width / img.naturalWidth, y: r.top + y * r.height / img.naturalHeight };
  }
  function touch(side, x, y) {
    var p = screenPoint(side, x, y), id = nextPointer++;
    var frame = $('picture' + side).querySelector('.frame');
    pointer(frame, 'pointerdown', p.x, p.y, id);
    pointer(frame, 'pointerup', p.x, p.y, id);
  }
  // A tap, then the wait until it counts as a guess.
  async function tap(side, x, y) {
    touch(side, x, y);
    await sleep(350);
  }

  /* ---- What the screen shows ---- */

  function pair(r, p) { return TEST.pairs[TEST.rounds[r][p]]; }
  function marks(side, selector) { return Array.prototype.slice.call($('picture' + side).querySelectorAll(selector || '.mark')); }
  function centreOf(d) { return [d[0] + d[2] / 2, d[1] + d[3] / 2]; }
  function inside(d, x, y) { return x >= d[0] && x <= d[0] + d[2] && y >= d[1] && y <= d[1] + d[3]; }
  function pictureName(side) { return decodeURIComponent($('picture' + side).querySelector('img').src.split('/').pop()); }

  // The smallest difference not found yet that holds the point: the one a tap there finds.
  function expectedHit(diffs, found, x, y) {
    var best = -1;
    diffs.forEach(function (d, i) {
      if (!found.has(i) && inside(d, x, y) && (best < 0 || d[2] * d[3] < diffs[best][2] * diffs[best][3])) best = i;
    });
    return best;
  }

  function textOf(id) { return $(id).textContent; }

  // Both pictures drawn at one scale from the same corner of their halves.
  function sameScale() {
    var views = [1, 2].map(function (side) {
      var view = $('picture' + side).querySelector('.view'), box = $('picture' + side).getBoundingClientRect();
      var r = view.getBoundingClientRect();
      return { scale: r.width / view.querySelector('img').naturalWidth, x: r.left - box.left, y: r.top - box.top,
               heightScale: r.height / view.querySelector('img').naturalHeight };
    });
    return Math.abs(views[0].scale - views[1].scale) < 0.001 && Math.abs(views[0].heightScale - views[0].scale) < 0.01 &&
           Math.abs(views[0].x - views[1].x) < 0.5 && Math.abs(views[0].y - views[1].y) < 0.5;
  }

  // Everything shown of the game belongs to pair p of round r, with the differences found.
  function checkPair(where, r, p, found) {
    var current = pair(r, p);
    var ok = check(where + ': game shown', visible('game') && !visible('result'), 'screens') &&
      check(where + ': pictures', pictureName(1) === current.pictures[0] && pictureName(2) === current.pictures[1],
            pictureName(1) + ' ' + pictureName(2)) &&
      check(where + ': counters', textOf('pairnumber') === (p + 1) + ' / ' + TEST.rounds[r].length &&
            textOf('roundnumber').indexOf(String(r + 1)) >= 0, textOf('roundnumber') + ' ' + textOf('pairnumber')) &&
      check(where + ': caption as text', textOf('caption') === current.caption && !$('caption').children.length,
            $('caption').innerHTML) &&
      check(where + ': one scale, one corner', sameScale(), 'pictures drawn apart') &&
      check(where + ': dots', $('dots').children.length === current.diffs.length &&
            $('dots').querySelectorAll('.found').length === found.size, $('dots').innerHTML);
    [1, 2].forEach(function (side) {
      var shownMarks = marks(side);
      ok = ok && check(where + ': marks on ' + side, shownMarks.length === found.size &&
        shownMarks.every(function (mark) {
          var i = Number(mark.getAttribute('data-index')), c = centre(mark);
          if (!found.has(i)) return false;
          var expected = screenPoint(side, centreOf(current.diffs[i])[0], centreOf(current.diffs[i])[1]);
          return Math.abs(c.x - expected.x) < 2 && Math.abs(c.y - expected.y) < 2;
        }), shownMarks.length + ' marks, found ' + Array.from(found).join());
    });
    return checkLayout(where, gameControls()) && ok;
  }

  /* ---- Layout: every control inside the screen, none over another, texts inside their boxes ---- */

  function gameControls() {
    return ['clock', 'timebar', 'seconds', 'find', 'hints', 'roundnumber', 'caption', 'pairnumber', 'dots']
      .map($).concat(Array.prototype.slice.call(document.querySelectorAll('#game .frame, #game .adbar')));
  }
  function welcomeControls() {
    return Array.prototype.slice.call(document.querySelectorAll('.level, #play, #continue, #welcome .adbar'));
  }
  function resultControls() {
    return ['report', 'result-title', 'result-line', 'result-score', 'quit', 'replay', 'next'].map($);
  }
  function questionControls() {
    return ['question-box', 'question-title', 'question-text', 'question-ok', 'question-cancel'].map($);
  }
  var CONTAINERS = ['report', 'question-box'];
  var TEXTS = ['seconds', 'hints', 'continue', 'result-title', 'result-line', 'result-score', 'question-title', 'question-ok', 'question-cancel'];

  function checkLayout(where, elements) {
    document.getAnimations().forEach(function (a) {
      if (a.effect.getComputedTiming().endTime !== Infinity) a.finish();
    });
    var width = window.innerWidth, height = window.innerHeight, ok = true;
    var boxes = elements.filter(shown).map(function (e) { return { id: e.id || e.className, e: e, r: e.getBoundingClientRect() }; });
    boxes.forEach(function (b) {
      var r = b.r;
      ok = check(where + ': ' + b.id + ' on screen', r.width > 0 && r.height > 0 && r.left >= -0.5 && r.top >= -0.5 &&
                 r.right <= width + 0.5 && r.bottom <= height + 0.5,
                 [r.left, r.top, r.right, r.bottom].map(Math.round).join(',') + ' in ' + width + 'x' + height) && ok;
      if (TEXTS.indexOf(b.e.id) >= 0)
        ok = check(where + ': ' + b.id + ' text fits', b.e.scrollWidth <= b.e.clientWidth + 1 && b.e.scrollHeight <= b.e.clientHeight + 1,
                   b.e.scrollWidth + 'x' + b.e.scrollHeight + ' in ' + b.e.clientWidth + 'x' + b.e.clientHeight) && ok;
    });
    boxes.forEach(function (a, i) {
      boxes.slice(i + 1).forEach(function (b) {
        if (CONTAINERS.indexOf(a.id) >= 0 || CONTAINERS.indexOf(b.id) >= 0) return;
        var across = Math.min(a.r.right, b.r.right) - Math.max(a.r.left, b.r.left);
        var down = Math.min(a.r.bottom, b.r.bottom) - Math.max(a.r.top, b.r.top);
        ok = check(where + ': ' + a.id + ' apart from ' + b.id, across <= 0.5 || down <= 0.5,
                   across.toFixed(1) + 'x' + down.toFixed(1) + ' overlap') && ok;
      });
    });
    return ok;
  }

  /* ---- Playing ---- */

  // Finds every difference of the pair by tapping, checking the screen after each tap.
  async function solvePair(r, p, found) {
    var diffs = pair(r, p).diffs;
    while (found.size < diffs.length) {
      var aim = diffs.findIndex(function (d, i) { return !found.has(i); });
      var c = centreOf(diffs[aim]);
      var hit = expectedHit(diffs, found, c[0], c[1]);
      await tap(found.size % 2 + 1, c[0], c[1]);
      found.add(hit);
      if (found.size < diffs.length && !checkPair('round ' + (r + 1) + ' pair ' + (p + 1) + ' tap', r, p, found)) return false;
    }
    await sleep(1100);
    return true;
  }

  async function playRound(r) {
    for (var p = 0; p < TEST.rounds[r].length; p++) {
      if (!checkPair('round ' + (r + 1) + ' pair ' + (p + 1), r, p, new Set())) return false;
      if (r === 0 && p === 0) await shot('pair');
      if (!await solvePair(r, p, new Set())) return false;
    }
    await sleep(300);
    return check('round ' + (r + 1) + ' won', visible('result') && !visible('replay') === (r + 1 === TEST.rounds.length),
                 textOf('result-title'));
  }

  async function scenarioPlay() {
    checkLayout('welcome', welcomeControls());
    await shot('welcome');
    press($('play'));
    await sleep(400);
    for (var r = 0; r < TEST.rounds.length; r++) {
      if (!await playRound(r)) return;
      checkLayout('result ' + (r + 1), resultControls());
      if (r === 0 && TEST.rounds.length > 1) {
        await shot('result');
        press($('quit'));
        await sleep(300);
        check('continue offered', visible('continue') && textOf('continue') === TEST.texts.continueRound.replace('$', '2'), textOf('continue'));
        checkLayout('welcome with continue', welcomeControls());
        $('continue').click();
        await sleep(400);
      } else if (r + 1 < TEST.rounds.length) {
        press($('next'));
        await sleep(400);
      }
    }
    check('all played', textOf('result-title') === TEST.texts.allPlayed && /\d/.test(textOf('result-score')) &&
          textOf('result-score').replace(/\d+/, '$$') === TEST.texts.score && !visible('next'),
          textOf('result-title') + ' ' + textOf('result-score'));
    await shot('allplayed');
    press($('quit'));
    await sleep(300);
    check('back to welcome', visible('welcome') && !visible('game') && !visible('continue'), 'screens');
    window.quarmelBack();
    await sleep(400);
    checkLayout('question', questionControls());
    await shot('question');
  }

  /* ---- Everything else, on the first two rounds ---- */

  async function scenarioFeatures() {
    check('welcome music', called('playMusic bg.ogg'), hostCalls.join());
    check('ad bar shown', visible('welcome') && shown($('welcome').querySelector('.adbar')), 'hidden');
    press($('welcome').querySelector('.adbar'));
    check('ad link opened', called('openUrl https://example.org/more'), hostCalls.join());
    press($('levels').children[1]);
    check('level chosen', $('levels').children[1].src.indexOf('button_medium_selected.png') > 0 &&
          $('levels').children[0].src.indexOf('button_easy.png') > 0, $('levels').children[1].src);
    press($('levels').children[0]);
    window.quarmelBack();
    await sleep(100);
    check('exit texts', textOf('question-text') === TEST.texts.wantExit && textOf('question-ok') === TEST.texts.ok &&
          textOf('question-title') === 'Exit', $('question-box').textContent);
    $('question-cancel').click();
    check('question closed', !visible('question'), 'still shown');

    press($('play'));
    await sleep(400);
    var first = pair(0, 0), diffs = first.diffs, found = new Set();
    check('game music', called('playMusic back2new.ogg'), hostCalls.join());
    checkPair('first pair', 0, 0, found);

    var before = Number(textOf('seconds'));
    var empty = TEST.emptySpot;
    await tap(1, empty[0], empty[1]);
    check('a wrong tap costs time', marks(1).length === 0 && $('picture1').querySelectorAll('.miss').length === 1 &&
          Number(textOf('seconds')) <= before - 3, textOf('seconds') + ' after ' + before);
    await sleep(500);

    // A drag and a pinch are no guesses; a pinch zooms both pictures together.
    var c = centreOf(diffs[1]), p = screenPoint(1, c[0], c[1]), frame = $('picture1').querySelector('.frame');
    before = Number(textOf('seconds'));
    pointer(frame, 'pointerdown', p.x, p.y, 1);
    pointer(frame, 'pointermove', p.x + 40, p.y + 10, 1);
    pointer(frame, 'pointerup', p.x + 40, p.y + 10, 1);
    pointer(frame, 'pointerdown', p.x - 10, p.y, 2);
    pointer(frame, 'pointerdown', p.x + 10, p.y, 3);
    pointer(frame, 'pointermove', p.x - 40, p.y, 2);
    pointer(frame, 'pointermove', p.x + 40, p.y, 3);
    pointer(frame, 'pointerup', p.x - 40, p.y, 2);
    pointer(frame, 'pointerup', p.x + 40, p.y, 3);
    await sleep(350);
    var views = document.querySelectorAll('.view');
    check('pinch zooms both pictures', /scale\(4/.test(views[0].style.transform) && views[0].style.transform === views[1].style.transform,
          views[0].style.transform + ' | ' + views[1].style.transform);
    var moved = screenPoint(1, c[0], c[1]);
    check('pinch keeps the point under the fingers', Math.abs(moved.x - p.x) < 2 && Math.abs(moved.y - p.y) < 2,
          JSON.stringify([moved, p]));
    check('drag and pinch are no guesses', marks(1).length === 0 && document.querySelectorAll('.miss').length === 0 &&
          Number(textOf('seconds')) >= before - 1, textOf('seconds'));
    checkPair('zoomed', 0, 0, found);
    await shot('zoomed');

    // Zoomed in, a drag pans both pictures and guesses nothing.
    pointer(frame, 'pointerdown', p.x, p.y, 4);
    pointer(frame, 'pointermove', p.x + 30, p.y + 20, 4);
    pointer(frame, 'pointerup', p.x + 30, p.y + 20, 4);
    await sleep(350);
    moved = screenPoint(1, c[0], c[1]);
    check('drag pans', Math.abs(moved.x - p.x - 30) < 1 && Math.abs(moved.y - p.y - 20) < 1 &&
          marks(1).length === 0 && !document.querySelector('.miss'), JSON.stringify([moved, p]));
    checkPair('panned', 0, 0, found);

    // Zoomed in, a tap finds the difference under it; the smallest of overlapping ones first.
    var overlap = TEST.overlapTap;
    var hit = expectedHit(diffs, found, overlap[0], overlap[1]);
    check('test fixture overlaps', hit >= 0 && diffs.some(function (d, i) { return i !== hit && inside(d, overlap[0], overlap[1]); }), 'no overlap');
    await tap(2, overlap[0], overlap[1]);
    found.add(hit);
    checkPair('zoomed tap', 0, 0, found);

    // A double tap zooms out and guesses nothing, not even on a difference.
    var twice = TEST.doubleTap;
    touch(1, twice[0], twice[1]);
    touch(1, twice[0], twice[1]);
    await sleep(350);
    check('double tap zooms out', views[0].style.transform === '' && document.querySelectorAll('.miss').length === 0, views[0].style.transform);
    checkPair('zoomed out', 0, 0, found);

    // The wheel zooms both pictures at the pointer, and back out.
    p = screenPoint(1, c[0], c[1]);
    frame.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, clientX: p.x, clientY: p.y, deltaY: -300 }));
    moved = screenPoint(1, c[0], c[1]);
    check('wheel zooms both pictures at the pointer', /scale\(1\.8/.test(views[0].style.transform) &&
          views[0].style.transform === views[1].style.transform && Math.abs(moved.x - p.x) < 2 && Math.abs(moved.y - p.y) < 2,
          views[0].style.transform + ' ' + JSON.stringify([moved, p]));
    frame.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, clientX: p.x, clientY: p.y, deltaY: 10, deltaMode: 2 }));
    check('wheel zooms out', views[0].style.transform === '' && marks(1).length === found.size, views[0].style.transform);

    before = Number(textOf('hints'));
    press($('find'));
    found.add(diffs.findIndex(function (d, i) { return !found.has(i); }));
    check('a hint marks one', marks(1).length === found.size && textOf('hints') === String(before - 1), marks(1).length + ' ' + textOf('hints'));
    if (!await solvePair(0, 0, found)) return;
    for (var n = 1; n < TEST.rounds[0].length; n++) {
      checkPair('pair ' + (n + 1), 0, n, new Set());
      if (!await solvePair(0, n, new Set())) return;
    }
    check('round won', visible('result') && textOf('result-title') === TEST.texts.success &&
          textOf('result-line').indexOf(TEST.texts.usedTime.split('$')[0]) === 0, textOf('result-title') + ' ' + textOf('result-line'));
    check('win sound', called('playSound win.ogg'), hostCalls.join());
    press($('quit'));
    await sleep(300);
    check('continue offered', visible('continue') && textOf('continue') === TEST.texts.continueRound.replace('$', '2'), textOf('continue'));
    sessionStorage.setItem('testPhase', 'restarted');
    location.reload();
  }

  // After a restart: the progress is still there; the round is lost, then won to the end.
  async function scenarioRestarted() {
    check('continue offered after a restart', visible('continue') && textOf('continue') === TEST.texts.continueRound.replace('$', '2'), textOf('continue'));
    checkLayout('welcome', welcomeControls());
    await shot('continue');
    $('continue').click();
    await sleep(400);
    checkPair('continued', 1, 0, new Set());
    var diffs = pair(1, 0).diffs;
    await tap(1, centreOf(diffs[0])[0], centreOf(diffs[0])[1]);
    while (!marks(1, '.mark.missed').length) await sleep(500);
    check('alarm', called('playSound alarm.ogg'), hostCalls.join());
    var missed = diffs.length - 1;
    check('missed differences shown', marks(1, '.mark.missed').length === missed && marks(2, '.mark.missed').length === missed &&
          !visible('result'), marks(1, '.mark.missed').length + ' of ' + missed);
    await shot('missed');
    await sleep(2500);
    var left = TEST.rounds[1].reduce(function (sum, i) { return sum + TEST.pairs[i].diffs.length; }, 0) - 1;
    check('round lost', visible('result') && textOf('result-title') === TEST.texts.failed &&
          textOf('result-line') === TEST.texts.leavenum.replace('$', left) && !visible('next'), $('report').textContent);
    check('lose sound', called('playSound lose.ogg'), hostCalls.join());
    checkLayout('lost', resultControls());
    press($('replay'));
    await sleep(400);
    checkPair('replayed', 1, 0, new Set());
    window.quarmelBack();
    await sleep(400);
    checkLayout('question', questionControls());
    await shot('question');
    $('question-ok').click();
    check('exit', called('exit'), hostCalls.join());
  }

  /* ---- The designer's screens, on sample pairs ---- */

  async function designerShows(name) {
    await window.quarmelDesigner.show(name);
    return check('designer shows ' + name, document.body.getAttribute('data-designer-screen') === name, 'not marked');
  }

  async function scenarioDesigner() {
    var calls = hostCalls.length, stored = localStorage.getItem('quarmel.progress');
    window.notReloaded = true;
    await designerShows('welcome');
    check('designer welcome', visible('welcome') && !visible('game') && textOf('continue') === TEST.texts.continueRound.replace('$', '2') &&
          $('levels').children[1].src.indexOf('button_medium_selected.png') > 0, textOf('continue'));
    checkLayout('designer welcome', welcomeControls());
    await shot('designer_welcome');

    await designerShows('game');
    check('designer game: marks found and a hint', visible('game') && !visible('result') && marks(1).length === 3 && marks(2).length === 3 &&
          marks(1, '.mark.hinted').length === 1 && $('dots').querySelectorAll('.found').length === 3 && textOf('hints') === '1',
          marks(1).length + ' marks, hints ' + textOf('hints'));
    checkLayout('designer game', gameControls());
    await shot('designer_game');

    await designerShows('won');
    check('designer won', visible('result') && textOf('result-title') === TEST.texts.success && visible('next') && visible('result-score'),
          $('report').textContent);
    checkLayout('designer won', resultControls());
    await designerShows('failed');
    check('designer failed: missed shown', visible('result') && textOf('result-title') === TEST.texts.failed && !visible('next') &&
          marks(1, '.mark.missed').length === 3 && marks(2, '.mark.missed').length === 3, marks(1, '.mark.missed').length + ' missed');
    checkLayout('designer failed', resultControls());
    await shot('designer_failed');
    await designerShows('allPlayed');
    check('designer all played', textOf('result-title') === TEST.texts.allPlayed && !visible('next') && !visible('replay'),
          $('report').textContent);
    await designerShows('question');
    check('designer question', visible('question') && visible('game') && textOf('question-text') === TEST.texts.wantExit,
          $('question-box').textContent);
    checkLayout('designer question', questionControls());

    // The look changes in place.
    var dot = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
    window.quarmelDesigner.setPicture('playbg.jpg', dot);
    check('designer picture', $('game').querySelector('.backdrop').src === dot, $('game').querySelector('.backdrop').src);
    window.quarmelDesigner.setPicture('circle.png');
    check('designer picture read again', marks(1).every(function (m) { return /circle\.png\?\d+$/.test(m.src); }), marks(1)[0].src);
    await designerShows('failed');
    await window.quarmelDesigner.setText('failed', 'Zeit ist um');
    check('designer text', textOf('result-title') === 'Zeit ist um' && visible('result'), textOf('result-title'));
    await window.quarmelDesigner.setText('failed', '');
    check('designer default text', textOf('result-title') === 'Failed', textOf('result-title'));
    await designerShows('game');
    await window.quarmelDesigner.setRoundTime(50);
    check('designer round time', textOf('seconds') === '30', textOf('seconds'));
    window.quarmelDesigner.setAdBar(false);
    check('designer without ad bar', !document.querySelector('.adbar:not(.hidden)'), 'ad bar shown');
    checkLayout('designer game without ad bar', gameControls());
    window.quarmelDesigner.setAdBar(true);
    check('designer with ad bar', shown($('game').querySelector('.adbar')), 'hidden');
    check('designer is silent', hostCalls.length === calls, hostCalls.slice(calls).join());
    check('designer keeps no progress', localStorage.getItem('quarmel.progress') === stored, localStorage.getItem('quarmel.progress'));
    check('designer never reloads', window.notReloaded === true, 'reloaded');
  }

  /* ---- A web game: no host, from a web server's sub-folder, then offline ---- */

  function escape() {
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  }

  async function checkPictures(where) {
    var pictures = Array.prototype.slice.call(document.querySelectorAll('[data-picture]'));
    for (var wait = 0; wait < 300 && !pictures.every(function (img) { return img.complete; }); wait++) await sleep(10);
    var broken = pictures.filter(function (img) { return !img.complete || !img.naturalWidth; });
    check(where + ': interface pictures', broken.length === 0, broken.map(function (img) { return img.src; }).join());
  }

  async function scenarioWeb() {
    await checkPictures('online');
    await scenarioPlay();
    check('the tab shows the game\'s name', document.title === 'Spot it & more', document.title);
    $('question-ok').click();
    await sleep(100);
    check('leaving goes to the welcome screen', visible('welcome') && !visible('question'), 'screens');
    escape();
    check('escape asks', visible('question'), 'no question');
    escape();
    check('escape again goes on', !visible('question'), 'still asking');
    for (var wait = 0; wait < 3000 && !navigator.serviceWorker.controller; wait++) await sleep(10);
    if (!check('a service worker keeps the game', !!navigator.serviceWorker.controller, 'none')) return;
    write('played online');
    await settled(fetch('/stop'));
    sessionStorage.setItem('testPhase', 'offline');
    location.reload();
    await new Promise(function () {});
  }

  async function scenarioOffline() {
    write('reloaded offline');
    var online = await settled(fetch('/stop').then(function () { return true; }, function () { return false; }));
    check('the host is gone', !online, 'still answers');
    check('offline: kept by the service worker', !!navigator.serviceWorker.controller, 'no worker');
    await checkPictures('offline');
    await scenarioPlay();
  }

  // A new publish on the same host: the page, still from the files kept, learns of it from
  // offline.json; the new worker takes over and keeps only the new files.
  async function scenarioUpdate() {
    write('update');
    var list = await settled(fetch('offline.json', { cache: 'no-store' }).then(function (r) { return r.json(); }));
    var version = 'version=' + encodeURIComponent(list.version);
    var current = function () {
      var worker = navigator.serviceWorker.controller;
      return worker && worker.scriptURL.slice(-version.length) === version && worker.state === 'activated';
    };
    for (var wait = 0; wait < 3000 && !current(); wait++) await sleep(10);
    if (!check('the new publish\'s worker takes over', current(), navigator.serviceWorker.controller.scriptURL)) return;
    var scope = (await settled(navigator.serviceWorker.getRegistration())).scope;
    var kept = (await settled(caches.keys())).filter(function (name) { return name.indexOf(scope) >= 0; });
    check('only the new files are kept', kept.length === 1 && kept[0].slice(-list.version.length) === list.version, kept.join(' | '));
    var language = await settled(fetch('language.xml').then(function (r) { return r.text(); }));
    check('the new files are served', language.indexOf('Neu veröffentlicht') >= 0, language);
  }

  async function main() {
    while (document.body.getAttribute('data-ready') !== 'true') await sleep(50);
    await sleep(300);
    var previous = sessionStorage.getItem('testLog');
    if (previous) log = JSON.parse(previous);
    try {
      if (location.hash === '#update') await scenarioUpdate();
      else if (sessionStorage.getItem('testPhase') === 'restarted') await scenarioRestarted();
      else if (sessionStorage.getItem('testPhase') === 'offline') await scenarioOffline();
      else if (TEST.scenario === 'features') { await scenarioFeatures(); return; }
      else if (TEST.scenario === 'designer') await scenarioDesigner();
      else if (TEST.scenario === 'web') await scenarioWeb();
      else await scenarioPlay();
    } catch (e) {
      check('no error', false, e.stack || e);
    }
    finish();
  }
  main();
})();
