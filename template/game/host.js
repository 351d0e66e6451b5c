/* The bridge to whatever runs the page. The phone's shell and the editor's preview give the page
   a QuarmelHost object (exit(), openUrl(url), playMusic(name) looped, stopMusic(),
   playSound(name)) and call window.quarmelBack(), quarmelPause() and quarmelResume(); the
   page sits in assets/ with the interface pictures in ../res/drawable-mdpi/.
   Without such an object the page is a web game: its folder holds the interface pictures in
   res/drawable-mdpi/, it plays the sounds itself (from the first tap or key on, as browsers
   allow), leaving goes back to the welcome screen, the tab shows the name the web manifest
   gives, and over http(s) a service worker keeps the game's files for playing offline (see
   service-worker.js). */
(function (game) {
  'use strict';

  // The sounds played by the page itself.
  function pageSounds() {
    var music = null, musicName = '', effect = null, blocked = false, paused = false;
    function start(audio) {
      var playing = audio.play();
      if (playing && playing.catch) playing.catch(function () { blocked = true; });
    }
    // Browsers play sound only after the player's first touch, click or key; the music starts then.
    function unblock() {
      if (blocked && music && !paused) { blocked = false; start(music); }
    }
    document.addEventListener('pointerdown', unblock, true);
    document.addEventListener('keydown', unblock, true);
    return {
      playMusic: function (name) {
        if (musicName === name && music) return;
        if (music) music.pause();
        music = new Audio(name); music.loop = true; musicName = name;
        if (!paused) start(music);
      },
      stopMusic: function () { if (music) music.pause(); music = null; musicName = ''; },
      playSound: function (name) { if (effect) effect.pause(); effect = new Audio(name); start(effect); },
      pause: function () { paused = true; if (music) music.pause(); },
      resume: function () { paused = false; if (music) start(music); }
    };
  }

  // The service worker keeps the game for offline play. It is registered with the publish's
  // version in its address, so that a new publish installs a new worker, which replaces the
  // files kept before; offline, offline.json comes from the files kept and nothing changes.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    fetch('offline.json', { cache: 'no-store' }).then(function (response) {
      return response.ok ? response.json() : null;
    }).then(function (list) {
      if (!list || typeof list.version !== 'string') return;
      return navigator.serviceWorker.register('service-worker.js?version=' + encodeURIComponent(list.version), { scope: './' });
    }).catch(function () { /* the game plays online only */ });
  }

  // The browser's tab shows the game's name, as the web manifest gives it.
  function nameTab() {
    fetch('manifest.webmanifest').then(function (response) {
      return response.ok ? response.json() : null;
    }).then(function (manifest) {
      if (manifest && typeof manifest.name === 'string' && manifest.name) document.title = manifest.name;
    }).catch(function () { /* the page's own title stays */ });
  }

  // The host of the page; leave() is what the game does on leaving when no host takes it.
  function connect(leave) {
    var host = window.QuarmelHost;
    if (host) {
      return {
        web: false, pictures: '../res/drawable-mdpi/',
        exit: function () { host.exit(); },
        openUrl: function (url) { host.openUrl(url); },
        playMusic: function (name) { host.playMusic(name); },
        stopMusic: function () { host.stopMusic(); },
        playSound: function (name) { host.playSound(name); },
        pause: function () {}, resume: function () {}
      };
    }
    var sounds = pageSounds();
    nameTab();
    keepOffline();
    return {
      web: true, pictures: 'res/drawable-mdpi/',
      exit: leave,
      openUrl: function (url) { window.open(url, '_blank', 'noopener'); },
      playMusic: sounds.playMusic, stopMusic: sounds.stopMusic, playSound: sounds.playSound,
      pause: sounds.pause, resume: sounds.resume
    };
  }

  // A host that hears nothing: the designer's sample screens make no sound and open nothing.
  function silent(host) {
    var quiet = function () {};
    return {
      web: host.web, pictures: host.pictures, exit: quiet, openUrl: quiet, playMusic: quiet,
      stopMusic: quiet, playSound: quiet, pause: quiet, resume: quiet
    };
  }

  game.host = { connect: connect, silent: silent };
})(window.quarmelGame = window.quarmelGame || {});
