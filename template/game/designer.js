/* The designer mode: the editor shows the game's look on sample pairs drawn here, on every
   screen, and changes the look without loading the page again. Nothing here runs unless the
   host calls it; a published game never does. Calls, once the page is ready (its body has
   data-ready="true"):
     quarmelDesigner.enter()                 sample pairs and progress at the medium level; no
                                             sound, no link, no progress kept, time stands still
                                             (every other call enters first)
     quarmelDesigner.show(screen)            'welcome', 'game' (marks found and a hint shown),
                                             'won', 'failed' (missed differences shown),
                                             'allPlayed' or 'question'; returns a promise, and
                                             the body gets data-designer-screen=screen once it
                                             is shown
     quarmelDesigner.setPicture(name, url)   the interface picture of that file name (as in
                                             res/drawable-mdpi, such as "playbg.jpg") shows from
                                             url; without url its file is read again
     quarmelDesigner.setText(key, text)      a text of language.xml by its key; '' gives the
                                             game's English text
     quarmelDesigner.setRoundTime(seconds)   the first round's time (images.xml's totalTime)
     quarmelDesigner.setAdBar(on)            the ad bar shown or not
   Texts and times show on the screen shown by showing it again. */
(function (game) {
  'use strict';

  var play = game.play, view = game.view;
  var MEDIUM = 1;              // the level whose rounds last the round time
  var entered = false;
  var screen = 'welcome';
  var showing = 0;             // counts the screens asked for: only the last one is shown
  var progress = game.rules.freshProgress();

  // A sample picture: a house, a tree, the sun and a cloud; changed, four of them differ.
  function drawing(sky, ground, changed) {
    var canvas = document.createElement('canvas');
    canvas.width = 480; canvas.height = 320;
    var c = canvas.getContext('2d');
    var air = c.createLinearGradient(0, 0, 0, 220);
    air.addColorStop(0, sky[0]); air.addColorStop(1, sky[1]);
    c.fillStyle = air; c.fillRect(0, 0, 480, 320);
    c.fillStyle = ground; c.fillRect(0, 220, 480, 100);
    c.fillStyle = changed ? '#ff7043' : '#ffd54f';
    c.beginPath(); c.arc(390, 60, 28, 0, 2 * Math.PI); c.fill();
    if (!changed) {
      c.fillStyle = '#ffffff';
      c.beginPath(); c.ellipse(65, 52, 38, 18, 0, 0, 2 * Math.PI); c.fill();
    }
    c.fillStyle = '#e57373'; c.fillRect(110, 150, 150, 110);
    c.fillStyle = '#8d6e63';
    c.beginPath(); c.moveTo(95, 152); c.lineTo(185, 90); c.lineTo(275, 152); c.fill();
    c.fillStyle = changed ? '#42a5f5' : '#5d4037'; c.fillRect(175, 200, 30, 60);
    c.fillStyle = '#6d4c41'; c.fillRect(330, 180, 16, 80);
    c.fillStyle = '#43a047';
    c.beginPath(); c.arc(338, 165, 40, 0, 2 * Math.PI); c.fill();
    if (changed) {
      c.fillStyle = '#d32f2f';
      c.beginPath(); c.arc(352, 160, 9, 0, 2 * Math.PI); c.fill();
    }
    return canvas.toDataURL('image/png');
  }

  var DIFFERENCES = [[358, 28, 64, 64], [25, 32, 80, 40], [170, 195, 40, 70], [340, 148, 25, 25]];

  function samplePairs() {
    return [
      { caption: 'Sample 1', differences: DIFFERENCES,
        pictures: [drawing(['#64b5f6', '#bbdefb'], '#9ccc65', false), drawing(['#64b5f6', '#bbdefb'], '#9ccc65', true)] },
      { caption: 'Sample 2', differences: DIFFERENCES,
        pictures: [drawing(['#ff8a65', '#ffe0b2'], '#7cb342', false), drawing(['#ff8a65', '#ffe0b2'], '#7cb342', true)] }
    ];
  }

  // Two rounds of one pair each; at least one hint, so that the game screen can show one.
  function enter() {
    if (entered) return;
    if (document.body.getAttribute('data-ready') !== 'true') throw new Error('The game page is not ready yet');
    entered = true;
    var data = play.data();
    play.sample(progress);
    data.pairs = samplePairs();
    view.showPlayable(true);
    data.config = Object.assign({}, data.config, {
      imageNumber: 1, imageAddNumber: 0, imageHelpNumber: Math.max(1, data.config.imageHelpNumber)
    });
    play.selectLevel(MEDIUM);
  }

  function settled() { return new Promise(function (done) { setTimeout(done, 16); }); }

  // Round r dealt and its pair on screen, with a part of its time used.
  async function dealt(r, turn) {
    play.closeQuestion();
    play.showWelcome();
    play.startRound(r);
    while (play.state() === 'loading') {
      await settled();
      if (turn !== showing) return false;
    }
    var round = play.round();
    round.used = Math.round(round.seconds * 0.4);
    play.updateClock();
    return play.state() === 'playing';
  }

  function findAll() {
    var round = play.round();
    round.found.forEach(function (found, index) { if (!found) play.find(index); });
  }

  var SCREENS = {
    welcome: async function () {
      progress.rounds[MEDIUM] = 1;   // the welcome screen offers to continue
      play.closeQuestion();
      play.showWelcome();
      return true;
    },
    game: async function (turn) {
      if (!await dealt(0, turn)) return false;
      play.find(1);
      play.find(2);
      play.hint();
      return true;
    },
    won: async function (turn) {
      if (!await dealt(0, turn)) return false;
      findAll();
      view.showResult();
      return true;
    },
    failed: async function (turn) {
      if (!await dealt(0, turn)) return false;
      play.find(2);
      play.round().used = play.round().seconds;
      play.updateClock();
      view.showResult();
      return true;
    },
    allPlayed: async function (turn) {
      if (!await dealt(1, turn)) return false;
      findAll();
      view.showResult();
      return true;
    },
    question: async function (turn) {
      if (!await SCREENS.game(turn)) return false;
      play.askExit();
      return true;
    }
  };

  async function show(name) {
    if (!SCREENS[name]) throw new Error('No such screen: ' + name);
    enter();
    screen = name;
    var turn = ++showing;
    document.body.removeAttribute('data-designer-screen');
    if (await SCREENS[name](turn) && turn === showing) document.body.setAttribute('data-designer-screen', name);
  }

  window.quarmelDesigner = {
    enter: enter,
    show: show,
    setPicture: function (name, url) {
      enter();
      view.replacePicture(name, url);
    },
    setText: function (key, text) {
      enter();
      var texts = play.data().texts;
      if (!(key in game.storage.DEFAULT_TEXTS)) throw new Error('No such text: ' + key);
      play.data().texts = Object.assign({}, texts, { [key]: text || game.storage.DEFAULT_TEXTS[key] });
      return show(screen);
    },
    setRoundTime: function (seconds) {
      enter();
      play.data().config.totalTime = Math.max(0, Math.round(Number(seconds) || 0));
      return show(screen);
    },
    setAdBar: function (on) {
      enter();
      view.showAdBars(Boolean(on));
      play.relayout();
    }
  };
})(window.quarmelGame = window.quarmelGame || {});
