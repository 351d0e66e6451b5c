/* What the game reads and keeps: images.xml (the settings and the pairs) and language.xml (the
   texts) beside the page, and the player's progress in the page's local storage. */
(function (game) {
  'use strict';

  var rules = game.rules;
  var STORE_KEY = 'quarmel.progress';

  // Texts of language.xml; an empty or missing entry keeps the English default here (packages
  // made before the last three were written have no entry for them).
  var DEFAULT_TEXTS = {
    usedTime: 'Used time: $ seconds.', exit: 'Exit', wantExit: 'Are you sure you want to exit game?',
    ok: 'OK', cancel: 'Cancel', success: 'Success', failed: 'Failed', leavenum: '$ left',
    allPlayed: 'All pairs played!', score: 'Score: $', continueRound: 'Continue: round $'
  };

  // The text of a file beside the page, or '' when it cannot be read.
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
    return element ? element.textContent : '';
  }

  function readConfig(xml) {
    var config = xml && xml.getElementsByTagName('config')[0], texts = {};
    Object.keys(rules.DEFAULT_CONFIG).forEach(function (key) { texts[key] = childText(config, key); });
    return rules.config(texts);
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
    var texts = {};
    Object.keys(DEFAULT_TEXTS).forEach(function (key) {
      var value = childText(xml && xml.documentElement, key).trim();
      texts[key] = value || DEFAULT_TEXTS[key];
    });
    return texts;
  }

  // Reads both files, then done({ config, pairs, texts }).
  function readGame(done) {
    load('language.xml', function (languageText) {
      var texts = readTexts(parse(languageText));
      load('images.xml', function (imagesText) {
        var xml = parse(imagesText);
        done({ config: readConfig(xml), pairs: readPairs(xml), texts: texts });
      });
    });
  }

  // The progress kept; writing can be turned off (the designer's sample games leave it alone).
  function progressStore() {
    var keeping = true;
    return {
      read: function () {
        try {
          return rules.validProgress(JSON.parse(window.localStorage.getItem(STORE_KEY)));
        } catch (e) {
          return rules.freshProgress();
        }
      },
      save: function (progress) {
        if (!keeping) return;
        try { window.localStorage.setItem(STORE_KEY, JSON.stringify(progress)); } catch (e) { /* not kept */ }
      },
      keep: function (on) { keeping = on; }
    };
  }

  game.storage = { DEFAULT_TEXTS: DEFAULT_TEXTS, readGame: readGame, progressStore: progressStore };
})(window.quarmelGame = window.quarmelGame || {});
