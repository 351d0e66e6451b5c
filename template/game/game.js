/* Find the differences: wires the rules, the states, the view, the input, the storage and the
   host together. Reads images.xml and language.xml beside this page and plays their pairs. */
(function (game) {
  'use strict';

  var rules = game.rules, view = game.view, input = game.input, storage = game.storage;
  var TICK_MS = 100;
  var NEXT_PAIR_MS = 900;                // the solved pair stays this long
  var WON_REPORT_MS = 700;               // the report of a won round follows after this
  var SHOW_MISSED_MS = 2200;             // missed differences are shown this long at a time-out
  var TOUCH_SLACK = 6;                   // screen pixels around a difference that still count

  var data = { config: rules.config({}), pairs: [], texts: storage.DEFAULT_TEXTS };
  var level = 0;
  var round = null;      // the round being played, see rules.newRound
  var paused = false;
  var frozen = false;    // time stands still (the designer's screens)
  var store = storage.progressStore();
  var progress = store.read();
  var timers = [];       // everything pending for the round shown; cleared when it changes
  var host = null, gestures = null;
  var machine = game.states.machine(game.states.TABLE, 'starting');

  function later(action, ms) { timers.push(setTimeout(action, ms)); }
  function cancelLater() {
    timers.forEach(clearTimeout);
    timers = [];
  }

  function playing() { return machine.is('playing') && !paused; }
  function roundCount() { return rules.roundCount(data.config, data.pairs.length); }

  /* ---- Welcome ---- */

  function showWelcome() {
    machine.send(machine.is('starting') ? 'loaded' : 'quit');
    stopClock();
    cancelLater();
    round = null;
    view.showScreen('welcome');
    showContinue();
    host.playMusic('bg.ogg');
  }

  function selectLevel(chosen) {
    level = chosen;
    view.selectLevel(level);
    showContinue();
  }

  // The welcome screen offers the round the player reached on the chosen level.
  function showContinue() {
    var reached = rules.continueRound(progress, level, roundCount());
    view.showContinue(reached < 0 ? '' : view.fill(data.texts.continueRound, reached + 1));
  }

  /* ---- Rounds and pairs ---- */

  function newGame() {
    if (!data.pairs.length) return;
    rules.restart(progress, level);
    startRound(0);
  }

  function startRound(r) {
    if (!machine.send('deal')) return;
    round = rules.newRound(data.config, data.pairs, r, level);
    progress.rounds[level] = r;
    store.save(progress);
    view.showScreen('game');
    host.playMusic('back2new.ogg');
    showPair(0);
    startClock();
  }

  function showPair(index) {
    cancelLater();
    gestures.reset();
    rules.showPair(round, index);
    view.showStatus(round);
    view.showPair(rules.currentPair(round), round.pairs[index + 1], function (loaded) {
      if (loaded && machine.send('shown')) updateClock();
      else if (!loaded) pairDone(false);
    });
  }

  function markFound(index, hinted) {
    view.addMarks(index, rules.currentPair(round).differences[index], hinted ? 'hinted' : '');
    view.showStatus(round);
    if (rules.pairSolved(round)) pairDone(true);
  }

  // A guess at a picture point (see view.pictureAt).
  function guess(frame, point) {
    if (!playing()) return;
    var result = rules.hitTest(rules.currentPair(round).differences, round.found, point.x, point.y, TOUCH_SLACK / point.scale);
    if (result.found !== undefined) {
      rules.find(round, result.found, false);
      markFound(result.found, false);
    } else if (result.miss) {
      view.cross(frame, point.frameX, point.frameY, later);
      rules.miss(round);
      updateClock();
    }
  }

  function hint() {
    if (!playing()) return;
    var index = rules.takeHint(round);
    if (index < 0) return;
    view.showRectangle(rules.currentPair(round).differences[index]);
    markFound(index, true);
  }

  function pairDone(solved) {
    machine.send(solved ? 'solved' : 'broken');
    if (solved) view.showSolved();
    if (rules.lastPair(round)) {
      finishRound(true);
      return;
    }
    later(function () {
      if (machine.send('next')) showPair(round.index + 1);
    }, solved ? NEXT_PAIR_MS : 0);
  }

  function finishRound(won) {
    if (!machine.send(won ? 'won' : 'timeout')) return;
    var last = won && round.number + 1 >= roundCount();
    stopClock();
    host.stopMusic();
    host.playSound(won ? 'win.ogg' : 'lose.ogg');
    if (won) {
      rules.recordWin(progress, level, round, last);
      store.save(progress);
    }
    var texts = data.texts;
    view.setResult(last ? texts.allPlayed : won ? texts.success : texts.failed,
                   won ? view.fill(texts.usedTime, Math.round(round.used)) : view.fill(texts.leavenum, rules.leftToFind(round)),
                   won ? view.fill(texts.score, rules.score(progress, level)) : '',
                   { next: won && !last, replay: !last });
    if (!won) showMissed();
    later(view.showResult, won ? WON_REPORT_MS : SHOW_MISSED_MS);
  }

  // At a time-out the player sees on both pictures what was left to find.
  function showMissed() {
    gestures.reset();
    view.unzoom();
    var differences = rules.currentPair(round).differences;
    round.found.forEach(function (found, index) { if (!found) view.addMarks(index, differences[index], 'missed'); });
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
    if (playing() && !frozen) rules.pass(round, (now - lastTick) / 1000);
    lastTick = now;
    updateClock();
  }

  function updateClock() {
    if (!round || machine.is('over')) return;
    var short = rules.timeShort(round);
    view.showClock(rules.timeLeft(round), round.seconds, short);
    if (short && !round.alarmed && !frozen) {
      round.alarmed = true;
      host.playSound('alarm.ogg');
    }
    if (rules.timeLeft(round) <= 0) finishRound(false);
  }

  /* ---- Exit question, back key, pausing ---- */

  function askExit() {
    view.showQuestion(data.texts);
    pause();
  }

  function closeQuestion() {
    view.hideQuestion();
    resume();
  }

  // Leaving from the exit question: the host closes the game, a web page shows the welcome screen.
  function leave() {
    view.hideQuestion();
    paused = false;
    host.resume();
    host.exit();
  }

  function pause() {
    paused = true;
    gestures.reset();
    host.pause();
  }

  function resume() {
    if (view.asking() || document.hidden) return;
    paused = false;
    lastTick = performance.now();
    host.resume();
  }

  function back() {
    if (view.asking()) closeQuestion();
    else askExit();
  }

  /* ---- Start ---- */

  function wire() {
    var $ = view.$;
    Array.prototype.forEach.call(document.querySelectorAll('.level'), function (img) {
      input.button(img, function () { selectLevel(Number(img.getAttribute('data-level'))); });
    });
    Array.prototype.forEach.call(document.querySelectorAll('.adbar'), function (img) {
      input.button(img, function () { host.openUrl(data.config.adUrl); });
    });
    input.button($('play'), newGame);
    $('continue').addEventListener('click', function () { startRound(progress.rounds[level]); });
    input.button($('find'), hint);
    input.button($('quit'), showWelcome);
    input.button($('replay'), function () { startRound(round.number); });
    input.button($('next'), function () { startRound(round.number + 1); });
    $('question-ok').addEventListener('click', leave);
    $('question-cancel').addEventListener('click', closeQuestion);
    gestures = input.pictures($('pictures'), { canTouch: playing, guess: guess, later: later });
    input.keys(back);
    window.addEventListener('resize', view.relayout);
    document.addEventListener('visibilitychange', function () { if (document.hidden) pause(); else resume(); });
    window.quarmelBack = back;
    window.quarmelPause = pause;
    window.quarmelResume = resume;
  }

  // What the designer drives (see designer.js).
  game.play = {
    data: function () { return data; },
    round: function () { return round; },
    state: machine.state,
    // Sample games: no sound, no link, no progress kept, time standing still.
    sample: function (sampleProgress) {
      host = game.host.silent(host);
      store.keep(false);
      progress = sampleProgress;
      frozen = true;
    },
    find: function (index) {
      rules.find(round, index, false);
      markFound(index, false);
    },
    // A hint shown whatever the state of the clock and the question.
    hint: function () {
      var index = rules.takeHint(round);
      if (index >= 0) markFound(index, true);
    },
    showWelcome: showWelcome, selectLevel: selectLevel, startRound: startRound,
    updateClock: updateClock, askExit: askExit, closeQuestion: closeQuestion, relayout: view.relayout
  };

  host = game.host.connect(showWelcome);
  view.initPictures(host.pictures);
  wire();
  selectLevel(0);
  storage.readGame(function (read) {
    data = read;
    view.showAdBars(data.config.adUrl !== '');
    view.showPlayable(data.pairs.length > 0);
    showWelcome();
    view.ready();
  });
})(window.quarmelGame = window.quarmelGame || {});
