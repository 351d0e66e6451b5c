/* Plays the game through its screen: taps, waits and reads what is shown, and writes one line
   per check into #test-log, ending with DONE. The package it runs on is made by the test
   program: three pairs (see TemplateGameTest.cpp), texts in language.xml, short rounds. */
(function () {
  'use strict';
  var log = document.createElement('pre');
  log.id = 'test-log';
  document.body.appendChild(log);
  function write(line) { log.textContent += line + '\n'; }
  function check(name, ok, detail) { write((ok ? 'PASS ' : 'FAIL ') + name + (ok ? '' : ': ' + detail)); }
  function $(id) { return document.getElementById(id); }
  function visible(id) { return !$(id).classList.contains('hidden'); }
  function called(call) { return hostCalls.indexOf(call) >= 0; }

  function pointer(element, type, x, y) {
    element.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: x, clientY: y, pointerId: 1 }));
  }
  function press(element) {
    var r = element.getBoundingClientRect();
    pointer(element, 'pointerdown', r.left + r.width / 2, r.top + r.height / 2);
    pointer(element, 'pointerup', r.left + r.width / 2, r.top + r.height / 2);
  }
  // Taps a point of the pair's picture (side 1 or 2) given in the picture's own pixels.
  function tapPicture(side, x, y) {
    var frame = $('picture' + side).querySelector('.frame');
    var img = frame.querySelector('img');
    var r = frame.getBoundingClientRect();
    var s = r.width / img.naturalWidth;
    pointer(frame, 'pointerdown', r.left + x * s, r.top + y * s);
  }
  function marks(side) { return $('picture' + side).querySelectorAll('.mark').length; }
  function shownPicture() { return decodeURIComponent($('picture1').querySelector('img').src.split('/').pop()); }

  var steps = [];
  function step(wait, action) { steps.push([wait, action]); }
  function run(n) {
    if (n >= steps.length) { write('DONE'); return; }
    setTimeout(function () {
      try { steps[n][1](); } catch (e) { check('step ' + n, false, e.stack || e); }
      run(n + 1);
    }, steps[n][0]);
  }

  var DIFFS = window.TEST_PAIRS; // written by the test program: per pair, its rectangles

  step(300, function () {
    check('loads', document.body.getAttribute('data-ready') === 'true', 'not ready');
    check('welcome shown', visible('welcome') && !visible('game'), 'screens');
    check('welcome music', called('playMusic bg.ogg'), hostCalls.join());
    check('easy selected', $('levels').children[0].src.indexOf('button_easy_selected.png') > 0, $('levels').children[0].src);
    check('ad bar shown', !$('welcome').querySelector('.adbar').classList.contains('hidden'), 'hidden');
    press($('welcome').querySelector('.adbar'));
    check('ad link opened', called('openUrl https://example.org/more'), hostCalls.join());
    press($('levels').children[1]);
    check('medium selected', $('levels').children[1].src.indexOf('button_medium_selected.png') > 0 &&
          $('levels').children[0].src.indexOf('button_easy.png') > 0, $('levels').children[1].src);
    press($('levels').children[0]);
    window.quarmelBack();
  });
  step(100, function () {
    check('exit question', visible('question'), 'not shown');
    check('exit texts', $('question-text').textContent === 'Spiel beenden?' &&
          $('question-ok').textContent === 'Ja' && $('question-cancel').textContent === 'Nein' &&
          $('question-title').textContent === 'Exit', $('question-box').textContent);
    $('question-cancel').click();
    check('question closed', !visible('question'), 'still shown');
    press($('play'));
  });
  step(500, function () {
    check('game shown', visible('game') && !visible('welcome'), 'screens');
    check('game music', called('playMusic back2new.ogg'), hostCalls.join());
    check('first pair', shownPicture() === 'pairs1_image1.png', shownPicture());
    check('pair counter', $('pairnumber').textContent === '1 / 2', $('pairnumber').textContent);
    tapPicture(1, 5, 5);
  });
  step(100, function () {
    check('wrong tap finds nothing', marks(1) === 0 && marks(2) === 0 &&
          $('dots').querySelectorAll('.found').length === 0, marks(1));
    DIFFS[0].forEach(function (d, i) { tapPicture(i % 2 + 1, d[0] + d[2] / 2, d[1] + d[3] / 2); });
  });
  step(100, function () {
    check('found marked on both pictures', marks(1) === DIFFS[0].length && marks(2) === DIFFS[0].length,
          marks(1) + '/' + marks(2));
  });
  step(1200, function () {
    check('second pair', shownPicture() === 'pairs2_image1.png', shownPicture());
    check('marks cleared', marks(1) === 0, marks(1));
    DIFFS[1].forEach(function (d) { tapPicture(2, d[0] + 1, d[1] + 1); });
  });
  step(1200, function () {
    check('round won', visible('result') && $('result-title').textContent === 'Geschafft', $('result-title').textContent);
    check('used time text', /^Zeit: \d+ s$/.test($('result-line').textContent), $('result-line').textContent);
    check('win sound', called('playSound win.ogg'), hostCalls.join());
    check('next shown', visible('next'), 'hidden');
    press($('next'));
  });
  step(500, function () {
    check('second round', visible('game') && $('pairnumber').textContent === '1 / 3', $('pairnumber').textContent);
    check('pairs wrap round', shownPicture() === 'pairs3_image1.png', shownPicture());
    var before = $('hints').textContent;
    press($('find'));
    check('hint marks one', marks(1) === 1 && $('hints').textContent === String(Number(before) - 1),
          marks(1) + ' ' + $('hints').textContent);
    press($('find'));
    press($('find'));
    check('hints run out', marks(1) === 2 && $('hints').textContent === '0', marks(1));
  });
  step(60000, function () {
    check('alarm', called('playSound alarm.ogg'), hostCalls.join());
    check('round lost', visible('result') && $('result-title').textContent === 'Verloren', $('result-title').textContent);
    var left = DIFFS[2].length - 2 + DIFFS[0].length + DIFFS[1].length;
    check('left text', $('result-line').textContent === 'Noch ' + left, $('result-line').textContent);
    check('lose sound', called('playSound lose.ogg'), hostCalls.join());
    check('no next after a loss', !visible('next'), 'shown');
    press($('replay'));
  });
  step(500, function () {
    check('replay', visible('game') && !visible('result') && shownPicture() === 'pairs3_image1.png', shownPicture());
    window.quarmelBack();
    $('question-ok').click();
    check('exit', called('exit'), hostCalls.join());
  });

  function waitReady() {
    if (document.body.getAttribute('data-ready') === 'true') run(0);
    else setTimeout(waitReady, 50);
  }
  waitReady();
})();
